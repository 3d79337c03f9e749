// The help button's page: the manual installed with the program, opened by the desktop's
// own handler; the web address when no manual is installed.
#pragma once

#include <QString>

namespace velliro {

// The help address for a language: its own page for Chinese, the stored (scrambled)
// address for every other language.
QString HelpAddress(const QString& language);

// The manual page of a language ("help/<code>/index.html" in the folder beside the
// program, else in ../share/velliro); the English page for a language without a manual
// of its own; empty when no manual is installed.
QString HelpManualFile(const QString& appPath, const QString& language);

// What the help button opens: the manual page, else the web address.
QString HelpPageFor(const QString& appPath, const QString& language);

// Opens address (a web address or a file) with the desktop's handler; an empty address
// does nothing and a failure is silent. No command line is built from the address. False
// on failure.
bool OpenHelpPage(const QString& address);

}  // namespace velliro
