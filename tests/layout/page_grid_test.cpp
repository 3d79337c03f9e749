/*
 * Checks PageGrid's cell layout, packing and alignment, the kept-pixel calculation and the
 * page-number font size against fixed cases. Each grid case builds a grid, places pictures in
 * cells and then aligns them before reading the placed boxes, so the expected values follow the
 * order build, place, align.
 */
#include "layout/core/page_grid.h"

#include <gtest/gtest.h>

#include "layout/core/page_number.h"
#include "layout/core/prepare_cell.h"

namespace velliro {
namespace {

// Compared field by field through the defaulted ==; the operator<< below lets gtest print it on a
// mismatch.
struct Box {
  int x, y, width, height;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.x << ", " << box.y << ") " << box.width << " x " << box.height;
}

// The picture's box inside a cell, as opposed to the cell's own box.
Box PlacedBox(const PageCell& cell) {
  return {cell.placed_x, cell.placed_y, cell.placed_width, cell.placed_height};
}

// A4 portrait, 1 cm margin, 2 x 2, with the fitted sizes of 400 x 300, 100 x 100 and
// 200 x 500 pictures.
PageGrid WorkedExampleGrid() {
  PageGrid grid(20);
  grid.BuildGrid(595, 842, 28, 2, 2);
  // 269 x 202 is 400 x 300 fitted to a 269-wide cell: 300 × 269 / 400 = 201.75, rounded to 202.
  // Likewise 200 x 500 in a 393-tall cell gives 157.2, which becomes 157, and 100 x 100 fits
  // unchanged.
  grid.PlaceCell(0, 269, 202);
  grid.PlaceCell(1, 100, 100);
  grid.PlaceCell(2, 157, 393);
  return grid;
}

TEST(PageGridTest, BuildGridMakesEqualCellsInsideTheMargins) {
  PageGrid grid;
  grid.BuildGrid(595, 842, 28, 2, 2);
  ASSERT_EQ(grid.Rows(), 2);
  ASSERT_EQ(grid.Columns(), 2);
  const Box expected[] = {
      {28, 28, 269, 393}, {297, 28, 269, 393}, {28, 421, 269, 393}, {297, 421, 269, 393}};
  for (int k = 0; k < 4; ++k) {
    const PageCell& cell = grid.CellAt(k);
    EXPECT_EQ((Box{cell.cell_x, cell.cell_y, cell.cell_width, cell.cell_height}), expected[k]);
    // Before any placement, a cell's placed box is empty and sits at the cell's corner.
    EXPECT_EQ(PlacedBox(cell), (Box{cell.cell_x, cell.cell_y, 0, 0}));
  }
  // A second build starts afresh.
  grid.BuildGrid(100, 100, 0, 1, 3);
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.Columns(), 3);
  // 100 / 3 gives columns 33 wide, so the third starts at 66.
  EXPECT_EQ(grid.CellAt(2).cell_x, 66);
}

TEST(PageGridTest, WorkedExamplePacksAndAlignsForEachPosition) {
  struct Case {
    int position;
    Box first, second, third;
  };
  // Columns take the widest picture and rows the tallest, and each picture is centred within them.
  // At position 4 the third picture is at x = 112 + (269 - 157) / 2 = 168, and the second at y =
  // 123 + (202 - 100) / 2 = 174. Position 0 packs to the top-left margin and position 8 to the
  // bottom right.
  const Case cases[] = {
      {4, {112, 123, 269, 202}, {381, 174, 100, 100}, {168, 325, 157, 393}},
      {0, {28, 28, 269, 202}, {297, 79, 100, 100}, {84, 230, 157, 393}},
      {8, {197, 219, 269, 202}, {466, 270, 100, 100}, {253, 421, 157, 393}},
  };
  for (const Case& c : cases) {
    PageGrid grid = WorkedExampleGrid();
    grid.AlignGrid(c.position);
    EXPECT_EQ(PlacedBox(grid.CellAt(0)), c.first) << "position " << c.position;
    EXPECT_EQ(PlacedBox(grid.CellAt(1)), c.second) << "position " << c.position;
    EXPECT_EQ(PlacedBox(grid.CellAt(2)), c.third) << "position " << c.position;
    const auto placed = grid.PlacedCells();
    ASSERT_EQ(placed.size(), 3u) << "the empty fourth cell is not drawn";
    EXPECT_EQ(placed[2].first, 2);
  }
}

TEST(PageGridTest, PackingClosesOnlyWhollyEmptyRowsAndColumns) {
  // 2 x 2 cells of 100 x 100 from (0, 0); pictures of 50 x 50 where marked.
  struct Case {
    const char* why;
    bool filled[4];
    Box first_placed;  // the first filled cell after centring (position 4)
  };
  const Case cases[] = {
      // Column widths 50 + 50, row heights 50 + 50: block 100 x 100 in 200 x 200.
      {"gap in a full column stays", {true, false, true, true}, {50, 50, 50, 50}},
      // Right column empty: block 50 x 100.
      {"empty column closes", {true, false, true, false}, {75, 50, 50, 50}},
      // One picture alone: aligned like a single picture.
      {"single picture", {true, false, false, false}, {75, 75, 50, 50}},
  };
  for (const Case& c : cases) {
    PageGrid grid;
    grid.BuildGrid(200, 200, 0, 2, 2);
    for (int k = 0; k < 4; ++k) {
      if (c.filled[k]) grid.PlaceCell(k, 50, 50);
    }
    // Position 4 centres the packed block in the page: a 50 x 100 block starts at x = (200 - 50) /
    // 2 = 75.
    grid.AlignGrid(4);
    EXPECT_EQ(PlacedBox(grid.CellAt(0)), c.first_placed) << c.why;
  }
}

TEST(PageGridTest, QualityKeepsThatShareOfTheSurplusPixels) {
  struct Case {
    const char* why;
    TPictureSize full;
    int placed_width, placed_height, quality;
    TPictureSize expected;
  };
  // Kept side = placed + quality % of (full - placed), rounded: 269 + 0.2 × 131 = 295.2 gives 295,
  // and 202 + 0.2 × 98 = 221.6 gives 222.
  const Case cases[] = {
      {"worked example, first", {400, 300}, 269, 202, 20, {295, 222}},
      {"worked example, third", {200, 500}, 157, 393, 20, {166, 414}},
      {"quality 0: one pixel per point", {400, 300}, 269, 202, 0, {269, 202}},
      {"quality 100: all pixels", {400, 300}, 269, 202, 100, {400, 300}},
      {"not shrunk: never resampled", {100, 100}, 100, 100, 0, {100, 100}},
      {"a side rounded to nothing keeps a pixel", {1000, 1}, 100, 0, 0, {100, 1}},
  };
  for (const Case& c : cases) {
    const TPictureSize kept = KeptPixelSize(c.full, c.placed_width, c.placed_height, c.quality);
    EXPECT_EQ(kept.width, c.expected.width) << c.why;
    EXPECT_EQ(kept.height, c.expected.height) << c.why;
  }
}

TEST(PageNumberTest, FontSizeFollowsThePageHeightWithinLimits) {
  struct Case {
    int height, size;
  };
  // The size grows with height but stays between 8 and 18: 842 and 3368 both give 18, while 200
  // and 0 give 8.
  const Case cases[] = {{842, 18}, {595, 13}, {200, 8}, {3368, 18}, {421, 9}, {0, 8}};
  for (const Case& c : cases) EXPECT_EQ(PageNumberFontSize(c.height), c.size) << c.height;
}

TEST(PageGridTest, CellsTooSmallForAPictureStayEmptyWithoutReading) {
  // Margins leave nothing; a missing file would give an error if it were read.
  PageGrid grid;
  grid.BuildGrid(50, 50, 28, 1, 1);
  // Expects an empty string and no placed cell, with the path never opened.
  EXPECT_EQ(grid.LoadCell("/nonexistent/never-read.png", 0, 0, 0), "");
  EXPECT_EQ(grid.PlacedCells().size(), 0u);
}

}  // namespace
}  // namespace velliro
