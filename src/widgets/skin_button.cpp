/*
 * Paints the header button by hand. The constructor makes it react to hover and never take focus.
 * The enter and leave handlers set a hovered flag and repaint. paintEvent draws the hot
 * background, then the picture and optional caption centred together as one block.
 */
#include "widgets/skin_button.h"

#include <QPainter>

namespace velliro {

TSkinButton::TSkinButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void TSkinButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TSkinButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void TSkinButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isEnabled() && (hovered_ || isDown())) {
    QColor bg = hot_;
    // Pressing doubles the hot alpha, capped at 255: the default 40 becomes 80.
    if (isDown()) bg.setAlpha(std::min(255, bg.alpha() * 2));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
  }
  // A disabled button keeps its layout but draws picture and caption at 45 % opacity.
  if (!isEnabled()) p.setOpacity(0.45);

  const qreal dpr = up_.devicePixelRatio();
  // The picture's logical size: a 24 x 24 pixmap at dpr 2 takes 12 x 12.
  const QSize pic = (QSizeF(up_.size()) / dpr).toSize();
  const bool hasCaption = !text().isEmpty();
  const int textHeight = hasCaption ? fontMetrics().height() : 0;
  const int gap = hasCaption ? 6 : 0;
  // Picture, gap and caption are centred vertically as one block. Example: a button 30 high with a
  // picture 12 high and no caption gives top = (30 - 12) / 2 = 9.
  const int top = (height() - pic.height() - gap - textHeight) / 2;
  if (!up_.isNull()) p.drawPixmap((width() - pic.width()) / 2, top, up_);
  if (hasCaption) {
    p.setPen(Qt::white);
    p.drawText(QRect(0, top + pic.height() + gap, width(), textHeight),
               Qt::AlignHCenter | Qt::AlignTop, text());
  }
}

}  // namespace velliro
