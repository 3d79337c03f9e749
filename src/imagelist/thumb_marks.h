// The small marks a cell shows instead of its thumbnail.
#pragma once

#include <QRect>

class QPainter;

namespace velliro {

enum class ThumbMark { Loading, Unreadable };

// Drawn centred in area.
void DrawThumbMark(QPainter& painter, const QRect& area, ThumbMark mark);

}  // namespace velliro
