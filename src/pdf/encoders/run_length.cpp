#include "pdf/encoders/run_length.h"

namespace velliro {

std::size_t RunLengthEncode(const std::uint8_t* source, std::size_t n, std::uint8_t* destination) {
  std::uint8_t* out = destination;
  std::size_t j = 0;
  while (j < n) {
    std::size_t k = j + 1;
    while (k < n && source[k] == source[j] && k - j < 128) ++k;
    if (k - j >= 2) {
      *out++ = static_cast<std::uint8_t>(257 - (k - j));
      *out++ = source[j];
      j = k;
      continue;
    }
    // A literal stops at the first repeat; the repeated byte's twin stays in it, so
    // "x a a a" becomes the literal "x a" and the run "a a".
    std::size_t p = j + 1;
    while (p < n && source[p] != source[p - 1] && p - j < 128) ++p;
    *out++ = static_cast<std::uint8_t>(p - j - 1);
    for (std::size_t i = j; i < p; ++i) *out++ = source[i];
    j = p;
  }
  *out++ = 128;
  return static_cast<std::size_t>(out - destination);
}

}  // namespace velliro
