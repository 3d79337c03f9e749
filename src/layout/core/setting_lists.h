// The fixed choice lists of the page settings: compression, position and tiling.
#pragma once

#include <array>
#include <cstdint>

namespace velliro {

struct CompressionChoice {
  std::uint8_t code;  // handed to the PDF builder
  const char* text;
};

// The index of the compression list is the code.
inline constexpr std::array<CompressionChoice, 7> CompressionTable = {{
    {0, "UNCOMPRESSED"},
    {1, "RLE"},
    {2, "G4FAX (black & white)"},
    {3, "G3FAX2D (black & white)"},
    {4, "JPEG"},
    {5, "LZW"},
    {6, "Flate (lossless)"},
}};

// Built-in texts (UTF-8); index p: horizontal p mod 3 (left, centre, right), vertical
// p div 3 (top, middle, bottom).
inline constexpr std::array<const char*, 9> PositionList = {
    "左 - 上", "中 - 上", "右 - 上", "左 - 中", "中 - 中",
    "右 - 中", "左 - 下", "中 - 下", "右 - 下",
};

// Built-in texts; rows and columns always come from the text through ParseTiling.
inline constexpr std::array<const char*, 16> TilingList = {
    "None",  "1 x 2", "1 x 3", "1 x 4", "2 x 1", "2 x 2", "2 x 3", "2 x 4",
    "3 x 1", "3 x 2", "3 x 3", "3 x 4", "4 x 1", "4 x 2", "4 x 3", "4 x 4",
};

}  // namespace velliro
