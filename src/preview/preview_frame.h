// What both preview windows share: the borderless skinned frame with its caption, drag
// area, close and OK buttons, drop shadow and picture view.
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace velliro {

class SkinnedWindow;
class TPictureView;
class TSkinButton;

class TPreviewFrame : public QDialog {
  Q_OBJECT

 public:
  TPreviewFrame(const QString& objectName, QSize clientSize, QRect viewRect,
                QWidget* parent = nullptr);
  ~TPreviewFrame() override;

  QLabel* LabelCaption = nullptr;
  TPictureView* PictureView1 = nullptr;
  QPushButton* BtnOk = nullptr;
  TSkinButton* BtnSysClose = nullptr;

  // The window as it looks on screen, content and rounded shape, for screenshots.
  QImage Snapshot();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();

  QLabel* ImageBk = nullptr;
  QLabel* LabelMove = nullptr;
  SkinnedWindow* skin_ = nullptr;
};

}  // namespace velliro
