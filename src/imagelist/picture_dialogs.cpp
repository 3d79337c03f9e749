/*
 * Wraps Qt's standard dialogs for the image list: a multi-file open dialog whose listing passes
 * through a proxy that keeps folders and the names IsPictureFile accepts, a folder chooser, and a
 * Yes/No question box. The file and folder dialogs return an empty value when cancelled, and
 * AskYesNo returns true only for Yes.
 */
#include "imagelist/picture_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>

#include "imagelist/utf8_path.h"
#include "imaging/format_table.h"

namespace velliro {

namespace {

// Lets through folders and the names the list takes, so the dialog needs no copy of
// the format table.
class PictureFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Without a file-system source model there is nothing to judge, so every row passes and the
    // filter hides nothing.
    if (files == nullptr) return true;
    const QModelIndex index = files->index(row, 0, parent);
    if (files->isDir(index)) return true;
    // Only the entry's own name is checked, not its full path; it goes through UTF-8 into the path
    // type IsPictureFile takes.
    const QByteArray utf8 = files->fileName(index).toUtf8();
    return IsPictureFile(PathFromUtf8(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
  }
};

}  // namespace

QStringList RunPictureFileDialog(QWidget* parent, const QString& start_folder, const QString& title) {
  QFileDialog dialog(parent, title, start_folder);
  dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);  // the filter needs Qt's own dialog
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // The proxy is parented to the dialog, so it is destroyed together with the stack-held dialog
  // when this function returns.
  dialog.setProxyModel(new PictureFilter(&dialog));
  // A rejected dialog gives an empty list, which the caller reads as cancelled.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString RunFolderDialog(QWidget* parent, const QString& start_folder) {
  // No title is passed, and ShowDirsOnly keeps files out of the listing.
  return QFileDialog::getExistingDirectory(parent, QString(), start_folder, QFileDialog::ShowDirsOnly);
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace velliro
