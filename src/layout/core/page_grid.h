// The grid of cells that places the pictures of one page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "imaging/picture_bitmap.h"
#include "layout/core/prepare_cell.h"
#include "pdf/pdf_compression.h"

namespace velliro {

class TPDFBuilder;

// Lengths in points from the page's top left corner, y downwards.
struct PageCell {
  TPictureBitmap bitmap;  // empty until a picture is loaded
  int cell_x = 0;
  int cell_y = 0;
  int cell_width = 0;
  int cell_height = 0;
  int placed_x = 0;
  int placed_y = 0;
  int placed_width = 0;  // 0 x 0 while the cell holds no picture
  int placed_height = 0;
};

class PageGrid {
 public:
  // quality: share of the surplus pixels kept, 0..100.
  explicit PageGrid(int quality = 100) : quality_(quality) {}

  // Frees the current grid and makes rows x columns equal cells inside margin m of a
  // width x height page.
  void BuildGrid(int width, int height, int margin, int rows, int columns);
  // Reads the k-th picture of the page (row by row) into its cell and places it there.
  // A picture that cannot be read leaves the cell empty; the reason is returned.
  std::string LoadCell(const std::filesystem::path& file, int frame, int angle, int k);
  // Places an already prepared picture into cell k (its bitmap moves into the cell).
  void PlaceCell(int k, PreparedCell prepared);
  // Places a picture of width x height into cell k without pixels (the pixels live
  // elsewhere, e.g. already encoded).
  void PlaceCell(int k, int width, int height);
  // Packs rows and columns around the placed pictures and moves the block to position
  // 0..8 (column p mod 3, row p div 3) inside the margins.
  void AlignGrid(int position);
  // Hands every placed picture to the builder, rows then columns.
  void DrawGrid(TPDFBuilder& builder, Compression compression) const;
  void FreeGrid();

  int Rows() const { return static_cast<int>(cells_.size()); }
  int Columns() const { return cells_.empty() ? 0 : static_cast<int>(cells_[0].size()); }
  PageCell& Cell(int row, int column) { return cells_.at(row).at(column); }
  const PageCell& Cell(int row, int column) const { return cells_.at(row).at(column); }
  // Cell k, counted row by row.
  PageCell& CellAt(int k);
  // The cells that hold a picture, as (k, cell), in drawing order.
  std::vector<std::pair<int, const PageCell*>> PlacedCells() const;

 private:
  int quality_;
  std::vector<std::vector<PageCell>> cells_;
};

}  // namespace velliro
