#pragma once

#include <string>

namespace velliro {

// The decimal form of value, padded with leading zeros to width digits.
std::string PadNumber(long long value, int width);

}  // namespace velliro
