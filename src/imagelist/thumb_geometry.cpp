/*
 * Computes the thumbnail grid from a viewport width and an entry count: as many columns as fit,
 * the spare width spread evenly as the horizontal gap, and rows of fixed pitch. It maps points to
 * entries, insertion positions and row ranges, and places the picture, caption and turning square
 * inside a cell. All coordinates are grid coordinates, so callers apply any scrolling themselves.
 */
#include "imagelist/thumb_geometry.h"

#include <algorithm>
#include <cmath>

namespace velliro {

namespace {
constexpr int kPitchY = kThumbHeight + kVertBorder;

// Rounds toward negative infinity (b must be positive), so points above or left of the first cell
// give a negative row or column: FloorDiv(-1, 86) is -1, not 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

// Width 400: usable 394, columns 394 / 86 = 4, spare 400 - 320 = 80, gap 80 / 5 = 16, so the cells
// start at x 16, 112, 208 and 304, leaving 16 pixels on the right.
ThumbGrid::ThumbGrid(int viewport_width, int count) : count_(std::max(0, count)) {
  const int usable = viewport_width - kHorizBorder;
  columns_ = std::max(1, usable / (kThumbWidth + kHorizBorder));
  const int spare = std::max(0, viewport_width - columns_ * kThumbWidth);
  gap_ = std::max(kHorizBorder, spare / (columns_ + 1));
}

int ThumbGrid::Rows() const { return (count_ + columns_ - 1) / columns_; }

int ThumbGrid::ContentHeight() const { return kVertBorder + Rows() * kPitchY; }

QRect ThumbGrid::CellRect(int index) const {
  const int col = index % columns_;
  const int row = index / columns_;
  return QRect(gap_ + col * (kThumbWidth + gap_), kVertBorder + row * kPitchY, kThumbWidth,
               kThumbHeight);
}

int ThumbGrid::EntryAt(QPoint point) const {
  const int col = FloorDiv(point.x() - gap_, kThumbWidth + gap_);
  const int row = FloorDiv(point.y() - kVertBorder, kPitchY);
  if (col < 0 || col >= columns_ || row < 0) return -1;
  const int index = row * columns_ + col;
  if (index >= count_) return -1;
  // A point in the gap right of a cell maps to that cell's column but lies outside its rectangle,
  // so it hits no entry.
  return CellRect(index).contains(point) ? index : -1;
}

int ThumbGrid::InsertionIndexAt(QPoint point) const {
  // Half of each gap belongs to the cell on either side of it.
  const int col = std::clamp(FloorDiv(point.x() - gap_ / 2, kThumbWidth + gap_), 0, columns_);
  const int row = std::max(0, FloorDiv(point.y() - kVertBorder / 2, kPitchY));
  // Below the last entry the position is capped at the count, which appends.
  return std::min(count_, row * columns_ + col);
}

std::pair<int, int> ThumbGrid::EntriesBetween(int y0, int y1) const {
  const int first_row = std::max(0, FloorDiv(y0 - kVertBorder, kPitchY));
  const int last_row = FloorDiv(y1 - kVertBorder, kPitchY);
  const int first = first_row * columns_;
  // When the first row lies past the entries, last drops below first: count 3, 4 columns, y0 in
  // row 1 gives first 4, last 2.
  const int last = std::min(count_ - 1, (last_row + 1) * columns_ - 1);
  return {first, last};
}

QRect PictureArea(QSize thumbnail) {
  const int w = thumbnail.width();
  const int h = thumbnail.height();
  const int area_h = kThumbHeight - kCaptionStrip;
  // Only a thumbnail smaller than the area in both directions keeps its size; (80 - 35) / 2 = 22.5
  // rounds to 22 under the default rounding mode.
  if (w > 0 && h > 0 && w < kThumbWidth && h < area_h) {
    // Halves go to the even neighbour.
    const int dx = static_cast<int>(std::nearbyint((kThumbWidth - w) / 2.0));
    const int dy = static_cast<int>(std::nearbyint((area_h - h) / 2.0));
    return QRect(dx, dy, w, h);
  }
  return QRect(0, 0, kThumbWidth, area_h);
}

QRect FitInto(QSize image, const QRect& area) {
  // An empty image gets a zero-size rectangle at the area's corner, so nothing is drawn.
  if (image.isEmpty()) return QRect(area.topLeft(), QSize(0, 0));
  const QSize fitted = image.scaled(area.size(), Qt::KeepAspectRatio);
  return QRect(area.left() + (area.width() - fitted.width()) / 2,
               area.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

QRect CaptionRect() {
  // The corner points are inclusive: x 2 to 77 and y 82 to 97, a strip 76 by 16 that stays 2
  // pixels inside the cell's sides and bottom.
  return QRect(QPoint(2, kThumbHeight - 18), QPoint(kThumbWidth - 2 - 1, kThumbHeight - 2 - 1));
}

QRect TurnSquare(const QRect& picture) {
  const int w = picture.width();
  const int h = picture.height();
  // The square spans the longer side and is centred on the shorter one: a 40 x 60 picture at x 20
  // gives a 60 x 60 square at x 10.
  if (h > w) return QRect(picture.left() - (h - w) / 2, picture.top(), h, h);
  return QRect(picture.left(), picture.top() - (w - h) / 2, w, w);
}

}  // namespace velliro
