/*
 * Builds a fixed-size frameless dialog from children at set positions: a background label over the
 * whole window, a caption, a 42-pixel strip across the top that SkinnedWindow gets as its drag
 * area, the picture view at viewRect, a close button that rejects and an OK button that accepts.
 * FormCreate then has SkinnedWindow paint the frame face and attach a drop shadow, which the show,
 * hide and close handlers switch on and off.
 */
#include "preview/preview_frame.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "preview/picture_view.h"
#include "widgets/skin_artwork.h"
#include "widgets/skin_button.h"
#include "widgets/skinned_window.h"

namespace velliro {

TPreviewFrame::TPreviewFrame(const QString& objectName, QSize clientSize, QRect viewRect,
                             QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window) {
  setObjectName(objectName);
  setFixedSize(clientSize);

  ImageBk = new QLabel(this);
  ImageBk->setObjectName(QStringLiteral("ImageBk"));
  // Created first and covering the client area, so every later child lies above it.
  ImageBk->setGeometry(rect());

  LabelCaption = new QLabel(this);
  LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
  LabelCaption->move(12, 8);
  LabelCaption->setStyleSheet(QStringLiteral("color: white;"));

  LabelMove = new QLabel(this);
  LabelMove->setObjectName(QStringLiteral("LabelMove"));
  LabelMove->setGeometry(0, 0, clientSize.width(), 42);
  // Translucent so the frame painted on ImageBk shows through the drag strip.
  LabelMove->setAttribute(Qt::WA_TranslucentBackground);

  PictureView1 = new TPictureView(this);
  PictureView1->setObjectName(QStringLiteral("PictureView1"));
  PictureView1->setGeometry(viewRect);

  BtnSysClose = new TSkinButton(this);
  BtnSysClose->setObjectName(QStringLiteral("BtnSysClose"));
  // Top-right corner: 47 wide at width - 48, which leaves 1 pixel at the right and at the top.
  BtnSysClose->setGeometry(clientSize.width() - 48, 1, 47, 20);
  SkinnedWindow::StyleCloseButton(BtnSysClose, QStringLiteral("Close"));
  connect(BtnSysClose, &QAbstractButton::clicked, this, &QDialog::reject);

  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  // Bottom-right, 10 pixels in from both edges, so the 88 x 28 button starts at width - 98, height
  // - 38.
  BtnOk->setGeometry(clientSize.width() - 10 - 88, clientSize.height() - 10 - 28, 88, 28);
  connect(BtnOk, &QAbstractButton::clicked, this, &QDialog::accept);

  // The caption was created before the drag strip that overlaps it, so it is raised back above the
  // strip, and the close button with it.
  LabelCaption->raise();
  BtnSysClose->raise();
  // Needs ImageBk and LabelMove to exist, since SkinnedWindow is given both.
  FormCreate();
}

TPreviewFrame::~TPreviewFrame() = default;

void TPreviewFrame::FormCreate() {
  skin_ = new SkinnedWindow(this, ImageBk, LabelMove);
  skin_->PaintFace(FaceImage(Face::Frame));
  skin_->AttachShadow();
}

void TPreviewFrame::showEvent(QShowEvent* event) {
  skin_->SetShadowVisible(true);
  QDialog::showEvent(event);
}

void TPreviewFrame::hideEvent(QHideEvent* event) {
  skin_->SetShadowVisible(false);
  QDialog::hideEvent(event);
}

void TPreviewFrame::closeEvent(QCloseEvent* event) {
  skin_->DropShadow();
  QDialog::closeEvent(event);
}

QImage TPreviewFrame::Snapshot() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Clipped to the window mask so that corners cut off on screen stay transparent in the image.
  if (!mask().isEmpty()) painter.setClipRegion(mask());
  // Only children are drawn, without the window background, so the transparent fill remains
  // wherever no child paints.
  render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

}  // namespace velliro
