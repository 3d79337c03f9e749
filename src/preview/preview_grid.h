// The first page of the layout preview: the page reduced to fit 500 x 500 pixels and its
// cells, packed and aligned by the same grid code as the real pages.
#pragma once

#include <vector>

#include "layout/core/page_grid.h"

namespace velliro {

inline constexpr int kPreviewPageBox = 500;

struct PreviewPictureSize {
  int width = 0;  // stored size as the file declares it; 0 x 0 when unreadable
  int height = 0;
};

// What the preview keeps beside the grid's geometry for each cell, counted row by row.
struct PreviewCell {
  int picture = -1;     // index into the picture cache; -1 while empty
  int point_width = 0;  // the same cell on the real page, in points
  int point_height = 0;
  int angle = 0;  // 0, 90, 180 or 270, counter-clockwise
};

struct PreviewGrid {
  PageGrid layout;                 // cells in preview pixels
  std::vector<PreviewCell> cells;  // k = row * columns + column
  int page_width = 0;              // the reduced page, pixels
  int page_height = 0;
};

// The page size in preview pixels: (width, height) shrunk into 500 x 500, never enlarged.
PreviewPictureSize PreviewPageSize(int width, int height);

// Builds rows x columns empty cells for a width x height point page with a margin of
// margin10 tenths of a centimetre.
void BuildPreviewGrid(PreviewGrid& grid, int width, int height, int columns, int rows,
                      int margin10);

// Places picture `picture` of stored size `size` into cell k, turned by angle. A picture
// smaller than the real cell keeps its share of the page; a larger one is fitted.
void PlacePreviewPicture(PreviewGrid& grid, int picture, PreviewPictureSize size, int k, int angle);

// Packs and aligns the cells exactly as the page grid does for a real page.
void AlignPreviewGrid(PreviewGrid& grid, int position);

// Where the page number "1" goes on the reduced page: its size in pixels and its left
// and top edge.
struct PreviewPageNumber {
  int size = 0;
  int x = 0;
  int y = 0;
};
PreviewPageNumber PreviewPageNumberPlace(int width, int height);

}  // namespace velliro
