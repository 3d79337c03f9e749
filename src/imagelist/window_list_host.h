// The image list's view of the main window, built from the window's controls and its
// dialog seam, so the window only hands over what it owns.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "imagelist/image_list_host.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace velliro {

class DialogSeam;
class MessageTexts;

struct ListWindowParts {
  QWidget* window = nullptr;
  DialogSeam* dialogs = nullptr;
  const MessageTexts* texts = nullptr;
  QString* cur_path = nullptr;
  QWidget* PanelState = nullptr;
  QLabel* LabelWait = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QList<QWidget*> disabled_while_adding;  // BtnOpenFiles, BtnOpenFolder, BtnConvert
  QList<QWidget*> hidden_while_adding;    // panel parts that belong to the conversion
  QLabel* LabelInfo = nullptr;
  // Appended to the count line: how many pages the PDF will have; empty for nothing.
  std::function<QString()> page_count_text;
  std::function<void(const QString& caption, const QString& path, int frame)> show_preview;
};

class WindowListHost : public ImageListHost {
 public:
  explicit WindowListHost(ListWindowParts parts) : parts_(std::move(parts)) {}

  QString Text(const QString& key) const override;
  bool Confirm(const QString& text, const QString& caption) override;
  QStringList ChooseFiles(const QString& start_folder, const QString& title) override;
  QString ChooseFolder(const QString& start_folder) override;
  QString CurPath() const override;
  void SetCurPath(const QString& folder) override;
  void BeginBusy(const QString& text, int total) override;
  void SetBusyProgress(int done) override;
  void EndBusy() override;
  void ShowListInfo(const QString& text) override;
  void ShowPicturePreview(const QString& caption, const QString& path, int frame) override;

 private:
  ListWindowParts parts_;
  int busy_depth_ = 0;  // a drop while a batch runs nests a second batch
  QList<QWidget*> hidden_;
};

}  // namespace velliro
