/*
 * Lays out the pictures of one page in a rows x columns grid of cells measured in points.
 * BuildGrid must run first and makes equal cells inside the margin. LoadCell or PlaceCell then
 * centres a picture in cell k. AlignGrid can afterwards pack the rows and columns around the
 * placed pictures and move the block to one of nine positions. PlacedCells and DrawGrid read the
 * result row by row and hand every cell with area to the PDF builder.
 */
#include "layout/core/page_grid.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "common/rounding.h"
#include "pdf/pdf_builder.h"

namespace velliro {

void PageGrid::BuildGrid(int width, int height, int margin, int rows, int columns) {
  FreeGrid();
  if (rows < 1 || columns < 1)
    throw std::invalid_argument("A page needs at least one row and one column.");
  // Each cell gets Div of the room left inside both margins by the number of columns, and likewise
  // for rows.
  const int cell_width = Div(width - 2 * margin, columns);
  const int cell_height = Div(height - 2 * margin, rows);
  cells_.assign(static_cast<std::size_t>(rows),
                std::vector<PageCell>(static_cast<std::size_t>(columns)));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      PageCell& cell = Cell(i, j);
      cell.cell_x = margin + cell_width * j;
      cell.cell_y = margin + cell_height * i;
      cell.cell_width = cell_width;
      cell.cell_height = cell_height;
      // Until a picture is placed, the placed position is the cell's top left corner and the
      // placed size is 0 x 0.
      cell.placed_x = cell.cell_x;
      cell.placed_y = cell.cell_y;
    }
  }
}

PageCell& PageGrid::CellAt(int k) {
  const int columns = Columns();
  // This also rejects every k on an empty grid, where Columns is 0 and the division below would be
  // by zero.
  if (columns == 0 || k < 0 || k >= Rows() * columns) throw std::out_of_range("No such cell.");
  // With 3 columns, k = 7 is row 2, column 1.
  return Cell(Div(k, columns), k % columns);
}

std::string PageGrid::LoadCell(const std::filesystem::path& file, int frame, int angle, int k) {
  const PageCell& cell = CellAt(k);
  // The picture is fitted to the cell's current size at the grid's quality.
  PreparedCell prepared =
      PrepareCell(file, frame, angle, cell.cell_width, cell.cell_height, quality_);
  // The error is taken out before the prepared cell moves on. A failed read arrives as 0 x 0 with
  // an empty bitmap, so the cell stays empty.
  std::string error = std::move(prepared.error);
  PlaceCell(k, std::move(prepared));
  return error;
}

void PageGrid::PlaceCell(int k, PreparedCell prepared) {
  PlaceCell(k, prepared.width, prepared.height);
  // The size overload clears the cell's bitmap, so the pixels can only be moved in after it.
  CellAt(k).bitmap = std::move(prepared.bitmap);
}

void PageGrid::PlaceCell(int k, int width, int height) {
  PageCell& cell = CellAt(k);
  // A picture is either placed with some area or not at all: a thin one whose short
  // side rounded to nothing keeps one point of it.
  if (width > 0 || height > 0) {
    width = std::max(1, width);
    height = std::max(1, height);
  }
  // Drops any bitmap from an earlier placement in this cell.
  cell.bitmap = TPictureBitmap();
  // Centres the picture in its cell. For example, a cell 200 wide at x 28 holding a picture 150
  // wide gets placed_x = 28 + Div(50, 2).
  cell.placed_x = cell.cell_x + Div(cell.cell_width - width, 2);
  cell.placed_y = cell.cell_y + Div(cell.cell_height - height, 2);
  cell.placed_width = width;
  cell.placed_height = height;
  // A 0 x 0 placement means no picture, and the position returns to the corner that BuildGrid set.
  if (width == 0 && height == 0) {
    cell.placed_x = cell.cell_x;
    cell.placed_y = cell.cell_y;
  }
}

void PageGrid::AlignGrid(int position) {
  if (cells_.empty()) return;
  const int rows = Rows();
  const int columns = Columns();
  // These are read before the loops below change cell [0][0], so they describe the frame that the
  // packed block is moved within.
  const int total_width = columns * cells_[0][0].cell_width;
  const int total_height = rows * cells_[0][0].cell_height;
  const int x0 = cells_[0][0].cell_x;
  const int y0 = cells_[0][0].cell_y;

  int y = y0;
  for (auto& row : cells_) {
    int row_height = 0;
    // Each row becomes as high as its tallest picture, so a row without pictures gets height 0 and
    // takes no room.
    for (const PageCell& cell : row) row_height = std::max(row_height, cell.placed_height);
    for (PageCell& cell : row) {
      cell.cell_y = y;
      cell.cell_height = row_height;
      cell.placed_y = y + Div(row_height - cell.placed_height, 2);
    }
    y += row_height;
  }
  int x = x0;
  for (int j = 0; j < columns; ++j) {
    int column_width = 0;
    // Likewise, each column becomes as wide as its widest picture.
    for (const auto& row : cells_) column_width = std::max(column_width, row[j].placed_width);
    for (auto& row : cells_) {
      PageCell& cell = row[j];
      cell.cell_x = x;
      cell.cell_width = column_width;
      cell.placed_x = x + Div(column_width - cell.placed_width, 2);
    }
    x += column_width;
  }

  const PageCell& last = cells_.back().back();
  // The packed block runs from the first cell's corner to the far edge of the last cell.
  const int block_width = last.cell_x + last.cell_width - x0;
  const int block_height = last.cell_y + last.cell_height - y0;
  int dy = total_height - block_height;
  // Positions 0..2 are the top row, 3..5 the middle row and 6..8 the bottom row, which keeps the
  // whole surplus as dy. For example, a frame 786 high holding a block 500 high at position 4
  // gives dy = Div(286, 2).
  if (position <= 2) {
    dy = 0;
  } else if (position <= 5) {
    dy = Div(total_height - block_height, 2);
  }
  int dx = total_width - block_width;
  // Position mod 3 gives the column: 0 is left, 1 is centre, and 2 is right with the whole
  // surplus.
  if (position % 3 == 0) {
    dx = 0;
  } else if (position % 3 == 1) {
    dx = Div(total_width - block_width, 2);
  }
  for (auto& row : cells_) {
    for (PageCell& cell : row) {
      cell.cell_x += dx;
      cell.placed_x += dx;
      cell.cell_y += dy;
      cell.placed_y += dy;
    }
  }
}

std::vector<std::pair<int, const PageCell*>> PageGrid::PlacedCells() const {
  std::vector<std::pair<int, const PageCell*>> placed;
  const int columns = Columns();
  for (int i = 0; i < Rows(); ++i) {
    for (int j = 0; j < columns; ++j) {
      const PageCell& cell = cells_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      // Cells with 0 on either side are skipped. PlaceCell keeps any non-zero placement at least 1
      // x 1, so only empty cells are dropped.
      if (cell.placed_width > 0 && cell.placed_height > 0) {
        // The first value is the row-by-row index, the same k that CellAt takes.
        placed.emplace_back(i * columns + j, &cell);
      }
    }
  }
  return placed;
}

void PageGrid::DrawGrid(TPDFBuilder& builder, std::uint8_t compression) const {
  for (const auto& [k, cell] : PlacedCells()) {
    builder.AddImage(cell->placed_width, cell->placed_height, cell->placed_x, cell->placed_y,
                     cell->bitmap, 0.0, 1.0, compression);
  }
}

void PageGrid::FreeGrid() { cells_.clear(); }

}  // namespace velliro
