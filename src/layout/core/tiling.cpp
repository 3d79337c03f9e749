#include "layout/core/tiling.h"

#include <charconv>

#include "common/trim_blanks.h"

namespace velliro {
namespace {

int ParseRows(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 1;
  // Zero or negative rows would leave no cell height to divide the page by.
  return value >= 1 ? value : 1;
}

}  // namespace

Tiling ParseTiling(std::string_view text) {
  Tiling tiling;
  static constexpr std::string_view kRowMark = "\xE8\xA1\x8C";  // 行
  std::size_t separator = text.find(kRowMark);
  std::size_t separator_length = kRowMark.size();
  if (separator == std::string_view::npos) {
    separator = text.find('x');
    separator_length = 1;
  }
  if (separator == std::string_view::npos) return tiling;

  tiling.rows = ParseRows(TrimBlanks(text.substr(0, separator)));
  std::string_view after = TrimBlanks(text.substr(separator + separator_length));
  // One digit only, so "2 x 12" gives one column; 0 would leave no cell width.
  if (!after.empty() && after.front() >= '1' && after.front() <= '9') {
    tiling.columns = after.front() - '0';
  }
  return tiling;
}

}  // namespace velliro
