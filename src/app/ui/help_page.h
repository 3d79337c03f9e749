// The help button's page, opened by the desktop's own handler for web addresses.
#pragma once

#include <QString>

namespace velliro {

// The help address for a language: its own page for Chinese, the stored (scrambled)
// address for every other language.
QString HelpAddress(const QString& language);

// Opens address with the desktop's handler; an empty address does nothing and a
// failure is silent. No command line is built from the address. False on failure.
bool OpenHelpPage(const QString& address);

}  // namespace velliro
