/*
 * Gives one borderless window its skinned behaviour, as a QObject child of that window. PaintFace
 * draws the face into a kept canvas and shows it on the background label. AttachShadow creates an
 * owned glow window that follows the form. An event filter on the drag strip turns left presses
 * into a system move. Where the system refuses, it moves the window by hand on mouse-move events
 * until release.
 */
#include "widgets/skinned_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include "widgets/form_shadow.h"
#include "widgets/skin_artwork.h"
#include "widgets/skin_button.h"
#include "widgets/window_skin.h"

namespace velliro {

const QColor SkinnedWindow::kShadowColor(74, 121, 161);

SkinnedWindow::SkinnedWindow(QWidget* window, QLabel* background, QWidget* dragArea)
    : QObject(window), window_(window), background_(background), dragArea_(dragArea) {
  // A null dragArea leaves the window without a drag strip; the filter is then never installed.
  if (dragArea_ != nullptr) dragArea_->installEventFilter(this);
}

SkinnedWindow::~SkinnedWindow() = default;

void SkinnedWindow::PaintFace(const QImage& face) {
  if (window_ == nullptr) return;
  // Height comes before width, matching ApplyWindowSkin's parameters. canvas_ is kept between
  // calls, so an unchanged size reuses its buffer.
  ApplyWindowSkin(window_, canvas_, face, window_->height(), window_->width());
  if (background_ != nullptr) background_->setPixmap(QPixmap::fromImage(canvas_));
}

void SkinnedWindow::AttachShadow() {
  // Calling this again replaces any previous shadow, which the unique_ptr destroys.
  shadow_ = std::make_unique<TFormShadow>();
  shadow_->SetColor(kShadowColor);
  shadow_->Attach(window_);
  // Shown only where the window system can blend and place the glow.
  shadow_->SetShadowVisible(TFormShadow::WindowSystemShowsIt());
}

void SkinnedWindow::SetShadowVisible(bool visible) {
  // Wayland places no window of ours, so a glow there would float apart from the form.
  if (shadow_ != nullptr) {
    shadow_->SetShadowVisible(visible &&
                              QGuiApplication::platformName() != QLatin1String("wayland"));
  }
}

void SkinnedWindow::DropShadow() { shadow_.reset(); }

void SkinnedWindow::StyleCloseButton(TSkinButton* button, const QString& tip) {
  button->SetPicture(
      ArtworkPixmap(QStringLiteral("close.svg"), QSize(12, 12), button->devicePixelRatioF()));
  button->SetHotColor(QColor(232, 17, 35));
  button->setToolTip(tip);
}

void SkinnedWindow::StartDrag(const QPoint& globalPos) {
  if (window_ == nullptr) return;
  // startSystemMove returns true when the window system takes over the drag, so no manual tracking
  // is needed then.
  if (window_->windowHandle() != nullptr && window_->windowHandle()->startSystemMove()) return;
  dragging_ = true;
  // Offset of the press from the frame's top-left. A press at (300, 120) on a frame at (200, 100)
  // keeps (100, 20), and each move puts the frame at the pointer minus that.
  dragOffset_ = globalPos - window_->frameGeometry().topLeft();
}

bool SkinnedWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != dragArea_ || window_ == nullptr) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) StartDrag(mouse->globalPosition().toPoint());
      // Every press on the strip is consumed, left button or not, so the strip's widget never
      // receives it.
      return true;
    }
    case QEvent::MouseMove:
      if (dragging_) {
        window_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
      }
      // Moves are consumed only while a manual drag runs; otherwise they pass on.
      return dragging_;
    case QEvent::MouseButtonRelease:
      // Release ends a manual drag but is still passed on.
      dragging_ = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace velliro
