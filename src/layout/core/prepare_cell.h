// One picture made ready for its cell: read, turned, fitted, reduced by the quality and
// flattened. Pure, so the page grid, the layout preview and the parallel conversion share it.
#pragma once

#include <filesystem>
#include <string>

#include "imaging/picture_bitmap.h"
#include "imaging/picture_reader.h"

namespace velliro {

struct PreparedCell {
  TPictureBitmap bitmap;  // the pixels to place; empty when nothing is placed
  int width = 0;          // placed size in points; 0 x 0 when nothing is placed
  int height = 0;
  std::string error;  // why the picture could not be read; empty otherwise
};

// The pixel size kept for a picture of size full fitted to placed: all of it at quality
// 100, one pixel per point at 0, that share of the surplus between. At least 1 x 1.
TPictureSize KeptPixelSize(TPictureSize full, int placed_width, int placed_height, int quality);

// Prepares frame `frame` of `file`, turned by `angle` (counter-clockwise), for a cell of
// cell_width x cell_height points. A picture that cannot be read gives an empty result
// with `error` set; a cell smaller than one point gives an empty result without reading.
// known_size, when not 0 x 0, is the frame's upright size and saves reading the header.
PreparedCell PrepareCell(const std::filesystem::path& file, int frame, int angle, int cell_width,
                         int cell_height, int quality, TPictureSize known_size = {});

}  // namespace velliro
