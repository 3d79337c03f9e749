// Files and folders named on the program's command line (`velliro PICTURE... FOLDER...`,
// or a desktop's "Open With"), and how the window takes them.
#pragma once

#include <QString>
#include <QStringList>

namespace velliro {

// The arguments after the program name as absolute paths, relative ones taken from
// currentDir; "file:" addresses become their local paths. Options (a leading "-") are
// left out, except after "--".
QStringList StartPathsFromArguments(const QStringList& arguments, const QString& currentDir);

// Files stay as they are, a folder gives its pictures as the Open folder button takes
// them (no subfolders).
QStringList ExpandFolders(const QStringList& paths);

}  // namespace velliro
