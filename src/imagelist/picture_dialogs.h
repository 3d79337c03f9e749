// The standard dialogs behind the image list's seam, for the window to use.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velliro {

// Multi-selection open dialog that lists folders and picture files only.
QStringList RunPictureFileDialog(QWidget* parent, const QString& start_folder, const QString& title);
// Folder chooser; empty when cancelled.
QString RunFolderDialog(QWidget* parent, const QString& start_folder);
// Yes/No question with the question icon.
bool AskYesNo(QWidget* parent, const QString& text, const QString& caption);

}  // namespace velliro
