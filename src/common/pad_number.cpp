#include "common/pad_number.h"

namespace velliro {

std::string PadNumber(long long value, int width) {
  std::string text = std::to_string(value);  // integers never depend on the locale
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  }
  return text;
}

}  // namespace velliro
