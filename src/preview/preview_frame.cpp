#include "preview/preview_frame.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "app/ui/form_shadow.h"
#include "app/ui/skin_artwork.h"
#include "app/ui/skin_button.h"
#include "app/ui/window_skin.h"
#include "preview/picture_view.h"

namespace velliro {
namespace {

const QColor kShadowColor(74, 121, 161);

}  // namespace

TPreviewFrame::TPreviewFrame(const QString& objectName, QSize clientSize, QRect viewRect,
                             QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window) {
  setObjectName(objectName);
  setFixedSize(clientSize);

  ImageBk = new QLabel(this);
  ImageBk->setObjectName(QStringLiteral("ImageBk"));
  ImageBk->setGeometry(rect());

  LabelCaption = new QLabel(this);
  LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
  LabelCaption->move(12, 8);
  LabelCaption->setStyleSheet(QStringLiteral("color: white;"));

  LabelMove = new QLabel(this);
  LabelMove->setObjectName(QStringLiteral("LabelMove"));
  LabelMove->setGeometry(0, 0, clientSize.width(), 42);
  LabelMove->setAttribute(Qt::WA_TranslucentBackground);
  LabelMove->installEventFilter(this);

  PictureView1 = new TPictureView(this);
  PictureView1->setObjectName(QStringLiteral("PictureView1"));
  PictureView1->setGeometry(viewRect);

  BtnSysClose = new TSkinButton(this);
  BtnSysClose->setObjectName(QStringLiteral("BtnSysClose"));
  BtnSysClose->setGeometry(clientSize.width() - 48, 1, 47, 20);
  BtnSysClose->SetPicture(
      ArtworkPixmap(QStringLiteral("close.svg"), QSize(12, 12), devicePixelRatioF()));
  BtnSysClose->SetHotColor(QColor(232, 17, 35));
  BtnSysClose->setToolTip(QStringLiteral("Close"));
  connect(BtnSysClose, &QAbstractButton::clicked, this, &QDialog::reject);

  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setGeometry(clientSize.width() - 10 - 88, clientSize.height() - 10 - 28, 88, 28);
  connect(BtnOk, &QAbstractButton::clicked, this, &QDialog::accept);

  LabelCaption->raise();
  BtnSysClose->raise();
  FormCreate();
}

TPreviewFrame::~TPreviewFrame() = default;

void TPreviewFrame::FormCreate() {
  canvas_ = QImage(ImageBk->size(), QImage::Format_ARGB32_Premultiplied);
  ApplyWindowSkin(this, canvas_, FaceImage(Face::Frame), height(), width());
  ImageBk->setPixmap(QPixmap::fromImage(canvas_));
  shadow_ = std::make_unique<TFormShadow>();
  shadow_->SetColor(kShadowColor);
  shadow_->Attach(this);
}

void TPreviewFrame::showEvent(QShowEvent* event) {
  // Wayland places no window of ours, so a glow there would float apart from the form.
  if (shadow_ != nullptr) {
    shadow_->SetShadowVisible(QGuiApplication::platformName() != QLatin1String("wayland"));
  }
  QDialog::showEvent(event);
}

void TPreviewFrame::hideEvent(QHideEvent* event) {
  if (shadow_ != nullptr) shadow_->SetShadowVisible(false);
  QDialog::hideEvent(event);
}

void TPreviewFrame::closeEvent(QCloseEvent* event) {
  shadow_.reset();
  QDialog::closeEvent(event);
}

bool TPreviewFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelMove) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) LabelMoveMouseDown(e->globalPosition().toPoint());
      return true;
    }
    if (event->type() == QEvent::MouseMove && dragging_) {
      move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) dragging_ = false;
  }
  return QDialog::eventFilter(watched, event);
}

void TPreviewFrame::LabelMoveMouseDown(const QPoint& globalPos) {
  // The window system moves the window where it can; elsewhere we follow the mouse.
  if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = globalPos - frameGeometry().topLeft();
}

QImage TPreviewFrame::Snapshot() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (!mask().isEmpty()) painter.setClipRegion(mask());
  render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

}  // namespace velliro
