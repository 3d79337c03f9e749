/*
 * Checks Round, which sends exact halves to the even neighbour whatever the floating-point
 * rounding mode and clamps values outside int to INT_MIN or INT_MAX. Also checks Div, whose
 * integer division truncates toward zero.
 */
#include "common/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>

namespace velliro {
namespace {

TEST(RoundTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int expected;
  };
  const Case cases[] = {
      {2.5, 2},    {3.5, 4},    {0.5, 0},  {1.5, 2},      {-2.5, -2}, {-3.5, -4},
      {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {201.75, 202}, {7.0, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(RoundTest, IgnoresTheRoundingModeAndClampsHugeValues) {
  const int saved = std::fegetround();
  // Under FE_UPWARD, 2.5 must still give 2 and 2.2 must give 2. The saved mode is restored
  // afterwards so other tests are not affected.
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(2.2), 2);
  std::fesetround(saved);
  EXPECT_EQ(Round(1e300), INT_MAX);
  EXPECT_EQ(Round(-1e300), INT_MIN);
}

TEST(DivTest, TruncatesTowardZero) {
  EXPECT_EQ(Div(7, 2), 3);
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Div(-169, 2), -84);
}

}  // namespace
}  // namespace velliro
