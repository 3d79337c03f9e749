// Reading the values of single command-line options. Each parser throws UsageError with a
// message that names the option and the refused value.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "layout/core/page_geometry.h"
#include "layout/core/tiling.h"
#include "pdf/pdf_compression.h"

namespace velliro {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decimal integer in min..max; a trailing "%" is allowed when percent is set.
int ParseIntegerValue(std::string_view option, std::string_view value, int min, int max,
                      bool percent = false);
template <typename Range>
int ParseIntegerValue(std::string_view option, std::string_view value, const Range& range,
                      bool percent = false) {
  return ParseIntegerValue(option, value, range.min, range.max, percent);
}

// Centimetres in the margin range with at most one decimal, "." as the point whatever the locale.
double ParseMarginValue(std::string_view option, std::string_view value);

// Index into PaperSizeTable: its names without regard to case, "US " optional.
int ParsePaperValue(std::string_view option, std::string_view value);

// "WxH" in points, each in the custom page size range.
PageSize ParseCustomSizeValue(std::string_view option, std::string_view value);

// An index of the position list, or top-left, top, top-right, left, center, right, bottom-left,
// bottom, bottom-right.
int ParsePositionValue(std::string_view option, std::string_view value);

// "RxC" with rows and columns up to those of the tilings the window offers.
Tiling ParseTilingValue(std::string_view option, std::string_view value);

// A CompressionTable row by its command-line name.
Compression ParseCompressionValue(std::string_view option, std::string_view value);

// 90, 180 or 270 (counter-clockwise).
int ParseRotationValue(std::string_view option, std::string_view value);

// The names the parsers take, for the usage text: "A0..A6, B5, Letter, ..." from the
// paper table; "none, rle, ..." from the compression table, the last joined by last_join.
std::string PaperNamesText();
std::string CompressionNamesText(std::string_view last_join);
// The command-line name of a position list index.
std::string PositionName(int index);
// Centimetres as the usage text shows them: "1", "2.5".
std::string CentimetreText(double cm);

// Document information must be UTF-8 so that it reaches the PDF as the user typed it.
std::string ParseTextValue(std::string_view option, std::string_view value);

}  // namespace velliro
