#include "imagelist/thumb_marks.h"

#include <QPainter>

namespace velliro {

void DrawThumbMark(QPainter& painter, const QRect& area, ThumbMark mark) {
  const int side = 36;
  const QRect box(area.center().x() - side / 2 + 1, area.center().y() - side / 2 + 1, side, side);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (mark == ThumbMark::Loading) {
    // Three grey dots: something is on its way.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(180, 180, 180));
    for (int k = -1; k <= 1; ++k)
      painter.drawEllipse(QPoint(box.center().x() + k * 10, box.center().y()), 3, 3);
  } else {
    // A page with a red cross: the file cannot be read.
    painter.setPen(QPen(QColor(150, 150, 150), 1.5));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(box.adjusted(4, 0, -4, 0));
    painter.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    const QRect cross = box.adjusted(11, 11, -11, -11);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
  }
  painter.restore();
}

}  // namespace velliro
