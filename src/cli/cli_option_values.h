// Reading the values of single command-line options. Each parser throws UsageError with a
// message that names the option and the refused value.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "layout/core/page_geometry.h"
#include "layout/core/tiling.h"

namespace velliro {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decimal integer in min..max; a trailing "%" is allowed when percent is set.
int ParseIntegerValue(std::string_view option, std::string_view value, int min, int max,
                      bool percent = false);

// Centimetres 0..10 with at most one decimal, "." as the point whatever the locale.
double ParseMarginValue(std::string_view option, std::string_view value);

// Index into PaperSizeTable: its names without regard to case, "US " optional.
int ParsePaperValue(std::string_view option, std::string_view value);

// "WxH" in points, each 1..10000.
PageSize ParseCustomSizeValue(std::string_view option, std::string_view value);

// 0..8, or top-left, top, top-right, left, center, right, bottom-left, bottom, bottom-right.
int ParsePositionValue(std::string_view option, std::string_view value);

// "RxC" with rows and columns 1..4, the tilings the window offers.
Tiling ParseTilingValue(std::string_view option, std::string_view value);

// none|rle|g4|g3|jpeg|lzw|flate -> CompressionTable code.
std::uint8_t ParseCompressionValue(std::string_view option, std::string_view value);

// 90, 180 or 270 (counter-clockwise).
int ParseRotationValue(std::string_view option, std::string_view value);

// Document information must be UTF-8 so that it reaches the PDF as the user typed it.
std::string ParseTextValue(std::string_view option, std::string_view value);

}  // namespace velliro
