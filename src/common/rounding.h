// The two integer operations that decide page geometry.
#pragma once

namespace velliro {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2),
// whatever the floating-point rounding mode. Values beyond int are clamped.
int Round(double value);

// Integer division truncating toward zero, also for negative differences.
constexpr int Div(int a, int b) { return a / b; }

}  // namespace velliro
