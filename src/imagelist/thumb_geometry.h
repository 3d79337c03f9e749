// Where the cells of the thumbnail grid lie and where things are drawn inside a cell.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace velliro {

inline constexpr int kThumbWidth = 80;
inline constexpr int kThumbHeight = 100;
inline constexpr int kHorizBorder = 6;
inline constexpr int kVertBorder = 6;
inline constexpr int kCaptionStrip = 20;
inline constexpr int kDragThreshold = 10;

// The grid for a viewport of a given width: as many columns as fit, the spare width
// shared out between them. Coordinates are those of the whole grid (no scrolling).
class ThumbGrid {
 public:
  ThumbGrid(int viewport_width, int count);

  int Columns() const { return columns_; }
  int Rows() const;
  int ContentHeight() const;
  QRect CellRect(int index) const;
  // The entry whose cell holds the point, -1 when none.
  int EntryAt(QPoint point) const;
  // The cell position under the point (column + row * columns); right of the last
  // column is the end of that row; never more than the count.
  int InsertionIndexAt(QPoint point) const;
  // First and last entry whose cells meet rows y0..y1; last < first when none.
  std::pair<int, int> EntriesBetween(int y0, int y1) const;

 private:
  int count_ = 0;
  int columns_ = 1;
  int gap_ = kHorizBorder;  // horizontal gap, padded with the spare width
};

// The picture rectangle inside a cell (relative to the cell) for a stored thumbnail of
// the given size: a small one keeps its size, centred; others get the cell less the
// caption strip, to be fitted.
QRect PictureArea(QSize thumbnail);
// Where a picture of size image is drawn when fitted into area (enlarged or reduced).
QRect FitInto(QSize image, const QRect& area);
// The caption's rectangle relative to the cell.
QRect CaptionRect();
// The square around a drawn picture that a turned picture is turned within.
QRect TurnSquare(const QRect& picture);

}  // namespace velliro
