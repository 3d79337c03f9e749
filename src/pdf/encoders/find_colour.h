// Scanning a bilevel row (first pixel in the most significant bit, 1 = black) for the
// next pixel of a colour.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velliro {

inline bool PixelIsBlack(const std::uint8_t* line, int p) {
  return (line[p >> 3] & (0x80 >> (p & 7))) != 0;
}

inline std::uint32_t BigEndian32(std::uint32_t loaded) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(loaded);
  return loaded;
}

// The first position at or after s whose pixel is black (or white), or w if none is.
// Whole 32-, 16- and 8-bit groups of the other colour are passed at once; bits are
// tested only in the last group. Nothing at or after byte (w + 7) / 8 is read.
inline int FindColour(const std::uint8_t* line, int s, bool black, int w) {
  if (s >= w) return w;
  const std::uint8_t flip = black ? 0x00 : 0xFF;  // turns the sought colour into 1 bits
  int p = s;
  if ((p & 7) != 0) {
    const auto byte = static_cast<std::uint8_t>((line[p >> 3] ^ flip) & (0xFF >> (p & 7)));
    if (byte != 0) return std::min((p & ~7) + std::countl_zero(byte), w);
    p = (p | 7) + 1;
  }
  const std::uint32_t other32 = black ? 0u : 0xFFFFFFFFu;
  while (p + 32 <= w) {
    std::uint32_t group;
    std::memcpy(&group, line + (p >> 3), sizeof group);
    if (group != other32) {
      // The pixel lies in this group: its first set bit in reading order.
      return p + std::countl_zero(BigEndian32(group ^ other32));
    }
    p += 32;
  }
  if (p + 16 <= w) {
    std::uint16_t group;
    std::memcpy(&group, line + (p >> 3), sizeof group);
    if (group == static_cast<std::uint16_t>(other32)) p += 16;
  }
  while (p < w) {
    const auto byte = static_cast<std::uint8_t>(line[p >> 3] ^ flip);
    if (byte != 0) return std::min(p + std::countl_zero(byte), w);
    p += 8;
  }
  return w;
}

}  // namespace velliro
