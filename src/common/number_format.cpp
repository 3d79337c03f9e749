#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace velliro {

void AppendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string FormatInteger(std::int64_t value) {
  std::string out;
  AppendInteger(out, value);
  return out;
}

void AppendTwoDecimals(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;  // a PDF real cannot hold inf or nan
  // to_chars never consults the locale; 330 digits cover the largest double.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text == "-0.00") text.remove_prefix(1);
  out.append(text);
}

std::string FormatTwoDecimals(double value) {
  std::string out;
  AppendTwoDecimals(out, value);
  return out;
}

}  // namespace velliro
