// The two number forms of the PDF writer, independent of the user's locale.
#pragma once

#include <cstdint>
#include <string>

namespace velliro {

// Decimal digits, "-" for negative values, no grouping.
std::string FormatInteger(std::int64_t value);
void AppendInteger(std::string& out, std::int64_t value);

// Fixed point with exactly two decimals and "." as the point, rounded to the nearest
// hundredth; a value that rounds to zero is written "0.00", never "-0.00".
std::string FormatTwoDecimals(double value);
void AppendTwoDecimals(std::string& out, double value);

}  // namespace velliro
