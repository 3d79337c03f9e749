// The coded fax data of a bilevel TIFF frame stored as one strip, for embedding as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace velliro {

struct TTiffFaxStrip {
  std::vector<std::uint8_t> data;  // the strip, bits turned first-pixel-first when needed
  int width = 0;                   // as stored, before the orientation is applied
  int height = 0;
  bool group4 = false;           // else Group 3
  bool two_dimensional = false;  // Group 3 only: mixed one- and two-dimensional rows
  bool byte_aligned = false;     // Group 3 only: fill bits end each end-of-line code on a byte
  bool black_is_1 = false;       // 1 bits of the decoded rows are black
  int orientation = 1;           // EXIF value still to apply; 1 = upright
};

// Gives the strip when frame `frame` is 1 bit grey, untiled, one strip, compressed with
// Group 4 (want_group4) or Group 3 (otherwise, Modified Huffman excluded); nothing otherwise
// or when the file cannot be read.
std::optional<TTiffFaxStrip> ReadTiffFaxStrip(const std::filesystem::path& file, int frame,
                                              bool want_group4);

}  // namespace velliro
