// The fixed choice lists of the page settings: compression, position and tiling.
#pragma once

#include <array>
#include <cstddef>

#include "pdf/pdf_compression.h"

namespace velliro {

struct CompressionChoice {
  Compression code;      // handed to the PDF builder
  const char* text;      // list text; language files replace it (ComboBoxCop.Items)
  const char* cli_name;  // velliro-cli's --compression value
};

// The index of the compression list is the code. A new compression is one more row here
// (and one more item in every language file's ComboBoxCop.Items).
inline constexpr auto CompressionTable = std::to_array<CompressionChoice>({
    {Compression::None, "UNCOMPRESSED", "none"},
    {Compression::RunLength, "RLE", "rle"},
    {Compression::G4, "G4FAX (black & white)", "g4"},
    {Compression::G3TwoD, "G3FAX2D (black & white)", "g3"},
    {Compression::JPEG, "JPEG", "jpeg"},
    {Compression::LZW, "LZW", "lzw"},
    {Compression::Flate, "Flate (lossless)", "flate"},
});

constexpr bool CodesAreIndexes() {
  for (std::size_t i = 0; i < CompressionTable.size(); ++i) {
    if (CompressionCode(CompressionTable[i].code) != static_cast<int>(i)) return false;
    if (!IsKnownCompression(CompressionTable[i].code)) return false;
  }
  return true;
}
static_assert(CodesAreIndexes(), "settings files store the list index as the code");

// The row of a compression code; nullptr for an unknown code.
constexpr const CompressionChoice* FindCompression(Compression code) {
  for (const CompressionChoice& choice : CompressionTable) {
    if (choice.code == code) return &choice;
  }
  return nullptr;
}

// Built-in texts (UTF-8); index p: horizontal p mod 3 (left, centre, right), vertical
// p div 3 (top, middle, bottom).
inline constexpr auto PositionList =
    std::to_array<const char*>({"左 - 上", "中 - 上", "右 - 上", "左 - 中", "中 - 中", "右 - 中",
                                "左 - 下", "中 - 下", "右 - 下"});

// Built-in texts; rows and columns always come from the text through ParseTiling.
inline constexpr auto TilingList = std::to_array<const char*>(
    {"None", "1 x 2", "1 x 3", "1 x 4", "2 x 1", "2 x 2", "2 x 3", "2 x 4", "3 x 1", "3 x 2",
     "3 x 3", "3 x 4", "4 x 1", "4 x 2", "4 x 3", "4 x 4"});

// The largest row or column count among the built-in tilings (single digits).
constexpr int LargestBuiltInTiling() {
  int largest = 1;
  for (const char* text : TilingList) {
    for (const char* c = text; *c != '\0'; ++c) {
      if (*c >= '1' && *c <= '9' && *c - '0' > largest) largest = *c - '0';
    }
  }
  return largest;
}

}  // namespace velliro
