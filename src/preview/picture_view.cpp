/*
 * Shows one picture in a widget that the user drags to scroll and, when wheel zoom is on, zooms
 * about the mouse. Three pieces of state decide what is drawn: zoom_ (screen pixels per picture
 * pixel), origin_ (where the picture's top left lands) and scaled_ (a shrunk copy kept between
 * paints). SetPicture and every resize call Fit, which resets zoom and origin. Each later change
 * to either goes through Clamp before update, so paintEvent draws straight from them.
 */
#include "preview/picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace velliro {
namespace {

// Bounds for ZoomAbout: at most 50 times smaller and 32 times larger. Fit does not clamp to these,
// so a picture more than 50 times the view can start below kMinZoom.
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 32.0;
// Factor per 120 units of wheel angle, one standard notch; two notches zoom by 1.25 x 1.25 =
// 1.5625.
constexpr double kWheelStep = 1.25;

}  // namespace

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
  // paintEvent fills every pixel with the background first, so Qt need not clear the widget before
  // painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::OpenHandCursor);
}

void TPictureView::SetPicture(const QImage& picture) {
  picture_ = picture;
  // Cleared so that paintEvent cannot reuse a copy of the previous picture that happens to have
  // the same size.
  scaled_ = QImage();
  Fit();
  update();
}

void TPictureView::SetBackground(const QColor& colour) {
  background_ = colour;
  update();
}

void TPictureView::Fit() {
  zoom_ = 1.0;
  // Only a picture larger than the view in either direction is shrunk, by the tighter ratio. For
  // example, 2000 x 1000 in an 800 x 600 view gives min(0.4, 0.6) = 0.4. A smaller picture stays
  // at 1.0 and is not enlarged.
  if (!picture_.isNull() && (picture_.width() > width() || picture_.height() > height())) {
    zoom_ = std::min(static_cast<double>(width()) / picture_.width(),
                     static_cast<double>(height()) / picture_.height());
  }
  origin_ = QPointF();
  Clamp();
}

void TPictureView::Clamp() {
  if (picture_.isNull()) return;
  const double w = picture_.width() * zoom_;
  const double h = picture_.height() * zoom_;
  auto clampAxis = [](double origin, double size, double room) {
    // Each axis is handled alone. A picture narrower than the view is centred, floored to a whole
    // pixel: room 600 and size 400 give 100. A wider one may only range from 0 down to room -
    // size, so no gap opens at either edge.
    if (size <= room) return std::floor((room - size) / 2);
    return std::clamp(origin, room - size, 0.0);
  };
  origin_.setX(clampAxis(origin_.x(), w, width()));
  origin_.setY(clampAxis(origin_.y(), h, height()));
}

void TPictureView::ZoomAbout(const QPointF& pos, double factor) {
  if (picture_.isNull()) return;
  const double zoom = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  // The picture point under pos before the change. Putting it back under pos at the new zoom keeps
  // it still: pos 100, origin 0 and zoom 1 give point 100, and at zoom 2 the origin becomes 100 -
  // 200 = -100, before Clamp.
  const QPointF pictureAt = (pos - origin_) / zoom_;
  zoom_ = zoom;
  origin_ = pos - pictureAt * zoom_;
  Clamp();
  update();
}

void TPictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  if (picture_.isNull()) return;
  // Below 1.0 the cached shrunk copy is drawn; from 1.0 up, the original pixels are drawn
  // enlarged.
  if (zoom_ < 1.0) {
    // Scaling a large picture on every paint would make dragging stutter: keep one copy.
    const QSize size(std::max(1, qRound(picture_.width() * zoom_)),
                     std::max(1, qRound(picture_.height() * zoom_)));
    // Scaled for the screen's pixels, so it stays sharp at 150 % and more.
    const qreal dpr = devicePixelRatioF();
    // The copy is capped at the picture's own pixel size. When device and logical size differ (a
    // ratio other than 1, or a capped copy), the draw below scales once more and smoothing is
    // switched on for it.
    const QSize device(std::min(picture_.width(), std::max(1, qRound(size.width() * dpr))),
                       std::min(picture_.height(), std::max(1, qRound(size.height() * dpr))));
    if (scaled_.size() != device) {
      scaled_ = picture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, device != size);
    painter.drawImage(QRectF(origin_, QSizeF(size)), scaled_);
    return;
  }
  // Enlarged: only the part in view, its pixels shown as they are.
  const QRectF visible = QRectF(QPointF(rect().topLeft()) - origin_, QSizeF(size()) / zoom_)
                             .intersected(QRectF(picture_.rect()));
  // Widened to whole pixels so that partly visible edge pixels are drawn too, then cut to the
  // picture again.
  const QRect source = visible.toAlignedRect().intersected(picture_.rect());
  if (source.isEmpty()) return;
  // Source pixel p lands at origin_ + p x zoom_ as a zoom_-sized square. No smoothing hint is set
  // here, so the pixels stay blocky.
  painter.drawImage(
      QRectF(origin_ + QPointF(source.topLeft()) * zoom_, QSizeF(source.size()) * zoom_), picture_,
      source);
}

// A new size resets both zoom and scroll position.
void TPictureView::resizeEvent(QResizeEvent*) { Fit(); }

void TPictureView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragStart_ = event->position();
  // Each move adds its offset to the origin at press rather than adding up small steps. A clamp
  // during the drag therefore loses no distance once the mouse comes back.
  originAtDrag_ = origin_;
  setCursor(Qt::ClosedHandCursor);
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  origin_ = originAtDrag_ + (event->position() - dragStart_);
  Clamp();
  update();
}

void TPictureView::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
  setCursor(Qt::OpenHandCursor);
}

void TPictureView::wheelEvent(QWheelEvent* event) {
  // An ignored event goes on to the parent. With wheel zoom off, or for purely horizontal turns,
  // the wheel can still scroll whatever contains the view.
  if (!wheelZoom_ || event->angleDelta().y() == 0) {
    event->ignore();
    return;
  }
  // High-resolution wheels give fractional powers; -120 gives 1.25^-1 = 0.8.
  const double steps = event->angleDelta().y() / 120.0;
  ZoomAbout(event->position(), std::pow(kWheelStep, steps));
  event->accept();
}

}  // namespace velliro
