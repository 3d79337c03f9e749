// Drops blanks and control characters from both ends, as settings and language files
// and the tiling texts expect.
#pragma once

#include <string_view>

namespace velliro {

inline std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace velliro
