#include "common/frame_index.h"

#include <charconv>

namespace velliro {

int FrameIndexOf(const std::string& load_name) {
  const auto pos = load_name.find("::");
  if (pos == std::string::npos) return 0;
  const char* first = load_name.data() + pos + 2;
  const char* last = load_name.data() + load_name.size();
  if (first != last && *first == '+') {
    ++first;  // an explicit plus sign is still decimal, but only one sign
    if (first != last && *first == '-') return 0;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value, 10);
  if (error != std::errc() || end != last) return 0;
  return value;
}

}  // namespace velliro
