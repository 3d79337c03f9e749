// Rows and columns of pictures per page, read from a tiling list text.
#pragma once

#include <string_view>

namespace velliro {

struct Tiling {
  int rows = 1;
  int columns = 1;
};

// "3 x 2" gives 3 rows and 2 columns; the separator is the first "行" (UTF-8), else the
// first "x". Only the first character after it counts as the column digit, so 1..9.
// Anything unreadable gives 1.
Tiling ParseTiling(std::string_view text);

}  // namespace velliro
