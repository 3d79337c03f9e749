/*
 * Implements the dialog interface with real Qt dialogs. Each call opens a modal box or file
 * chooser and returns what the user chose; a cancelled file dialog gives an empty string or list.
 */
#include "widgets/dialog_seam.h"

#include <QFileDialog>
#include <QMessageBox>

namespace velliro {

void QtDialogSeam::ShowMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                               const QString& text) {
  QMessageBox box(parent);
  // MessageIcon::None, and any value other than Error or Information, shows no icon.
  box.setIcon(icon == MessageIcon::Error         ? QMessageBox::Critical
              : icon == MessageIcon::Information ? QMessageBox::Information
                                                 : QMessageBox::NoIcon);
  box.setWindowTitle(caption);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

bool QtDialogSeam::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  // Any answer other than Yes, such as closing the box, counts as No.
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QString QtDialogSeam::AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& defaultSuffix) {
  // No starting folder is given, so Qt picks it.
  QFileDialog dialog(parent, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type the name of a file that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added when the typed name has no suffix.
  dialog.setDefaultSuffix(defaultSuffix);
  // Cancelling, or accepting with nothing selected, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QStringList QtDialogSeam::AskOpenFileNames(QWidget* parent, const QString& title,
                                           const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString QtDialogSeam::AskFolder(QWidget* parent, const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent, title, folder);
}

}  // namespace velliro
