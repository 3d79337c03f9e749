/*
 * Rounds a double to the nearest int from its floor and fraction, so ties go to the even neighbour
 * and results beyond int are clamped instead of converted.
 */
#include "common/rounding.h"

#include <cmath>
#include <limits>

namespace velliro {

int Round(double value) {
  if (std::isnan(value)) return 0;
  double lower = std::floor(value);
  double fraction = value - lower;
  double result = lower;
  if (fraction > 0.5) {
    result = lower + 1.0;
  } else if (fraction == 0.5) {
    // For -2.5, lower is -3 and fmod gives -1, so the result is -2.
    result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  }
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  if (result >= kMax) return std::numeric_limits<int>::max();
  if (result <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(result);
}

}  // namespace velliro
