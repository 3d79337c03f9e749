/*
 * Checks FitSize, which scales width and height in place to fit a box, never enlarging, and
 * returns the scale used. In the first case, 400 x 300 into 269 x 393 gives ratios of 0.6725 and
 * about 1.31. The smaller ratio wins, and 300 x 0.6725 = 201.75 rounds to 202.
 */
#include "common/fit_size.h"

#include <gtest/gtest.h>

namespace velliro {
namespace {

TEST(FitSizeTest, ShrinksIntoTheBoxWithoutEnlarging) {
  struct Case {
    const char* why;
    int box_width, box_height, width, height;
    int expected_width, expected_height;
    double expected_ratio;
  };
  const Case cases[] = {
      {"width limits", 269, 393, 400, 300, 269, 202, 0.6725},
      {"height limits", 269, 393, 200, 500, 157, 393, 0.786},
      {"fits: untouched", 269, 393, 100, 100, 100, 100, 1.0},
      {"exactly the box", 100, 50, 100, 50, 100, 50, 1.0},
      {"equal ratios use the width ratio", 50, 25, 100, 50, 50, 25, 0.5},
      {"one side too large", 100, 100, 50, 200, 25, 100, 0.5},
      {"rounds the thin side to nothing", 100, 100, 1000, 1, 100, 0, 0.1},
  };
  for (const Case& c : cases) {
    int width = c.width;
    int height = c.height;
    // With equal ratios the width's is used. At a scale of 0.1, a 1-pixel side becomes 0.1 and
    // rounds to 0.
    const double ratio = FitSize(c.box_width, c.box_height, width, height);
    EXPECT_EQ(width, c.expected_width) << c.why;
    EXPECT_EQ(height, c.expected_height) << c.why;
    EXPECT_DOUBLE_EQ(ratio, c.expected_ratio) << c.why;
  }
}

}  // namespace
}  // namespace velliro
