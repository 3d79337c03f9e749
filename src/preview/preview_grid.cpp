/*
 * Builds and fills the preview's first page at two scales at once. The page, shrunk into 500 x 500
 * pixels, is laid out by the shared page grid. The real page, in points, is kept for each cell so
 * that a picture smaller than its real cell shrinks in the same proportion. Callers build the
 * grid, place pictures cell by cell, then align.
 */
#include "preview/preview_grid.h"

#include <algorithm>
#include <utility>

#include "common/fit_size.h"
#include "common/rounding.h"
#include "layout/core/page_number.h"

namespace velliro {
namespace {

// Margins come in tenths of a centimetre. Times this and 7.2 (72 points per inch over 10) they
// become points: margin10 10 gives about 28.35 points.
constexpr double kInchesPerCm = 0.39370078740157480316;

}  // namespace

PreviewPictureSize PreviewPageSize(int width, int height) {
  FitSize(kPreviewPageBox, kPreviewPageBox, width, height);
  return {width, height};
}

void BuildPreviewGrid(PreviewGrid& grid, int width, int height, int columns, int rows,
                      int margin10) {
  int page_width = width;
  int page_height = height;
  // The returned ratio is what scales the margin from points to preview pixels below.
  const double ratio = FitSize(kPreviewPageBox, kPreviewPageBox, page_width, page_height);
  const double margin_points = margin10 * kInchesPerCm * 7.2;
  const int margin = Round(margin_points * ratio);
  grid.layout.BuildGrid(page_width, page_height, margin, rows, columns);
  grid.page_width = page_width;
  grid.page_height = page_height;
  // Both margins are rounded together once, then the rest is split among columns and rows in
  // points.
  const int double_margin = Round(2 * margin_points);
  PreviewCell empty;
  empty.point_width = Div(width - double_margin, columns);
  empty.point_height = Div(height - double_margin, rows);
  grid.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), empty);
}

void PlacePreviewPicture(PreviewGrid& grid, int picture, PreviewPictureSize size, int k,
                         int angle) {
  const PageCell& cell = grid.layout.CellAt(k);
  PreviewCell& info = grid.cells.at(static_cast<std::size_t>(k));
  int w = size.width;
  int h = size.height;
  // A quarter turn swaps width and height before the size is compared with the cell.
  if (angle == 90 || angle == 270) std::swap(w, h);
  if (cell.cell_width < 1 || cell.cell_height < 1 || info.point_width < 1 ||
      info.point_height < 1) {
    w = h = 0;  // margins that leave no room hold no picture
  } else if (w < info.point_width && h < info.point_height) {
    // One pixel per point on the page, so the picture keeps its share of the cell.
    w = Round(static_cast<double>(static_cast<long long>(cell.cell_width) * w) / info.point_width);
    h = Round(static_cast<double>(static_cast<long long>(cell.cell_height) * h) /
              info.point_height);
  } else {
    // Reached when either side is at least the real cell's size in points.
    FitSize(cell.cell_width, cell.cell_height, w, h);
  }
  grid.layout.PlaceCell(k, w, h);
  info.picture = picture;
  info.angle = angle;
}

void AlignPreviewGrid(PreviewGrid& grid, int position) { grid.layout.AlignGrid(position); }

PreviewPageNumber PreviewPageNumberPlace(int width, int height) {
  const PreviewPictureSize page = PreviewPageSize(width, height);
  const int points = PageNumberFontSize(page.height);
  // The font size in points is scaled by the page's reduction, with 2 as the least and as the
  // value for a zero width. For example, 12 points on a 1000-point page reduced to 500 pixels
  // gives 6.
  const int size =
      std::max(2, width > 0 ? Round(static_cast<double>(points * page.width) / width) : 2);
  // The left edge sits at half the page width, and the top edge sits size + 10 pixels above the
  // page's bottom.
  return {size, Div(page.width, 2), page.height - 10 - size};
}

}  // namespace velliro
