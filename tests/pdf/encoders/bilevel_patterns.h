// Bilevel test pictures for the fax encoders: rows of ((w + 31) / 32) * 4 bytes as the
// encoders read them, 1 bits black, with the bits past the width set to noise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velliro::testing {

struct BilevelImage {
  int width = 0;
  int rows = 0;
  std::size_t stride = 0;
  std::vector<std::uint8_t> pixels;

  BilevelImage(int w, int h);
  std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
  const std::uint8_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * stride;
  }
  bool Black(int x, int y) const { return (Row(y)[x >> 3] & (0x80 >> (x & 7))) != 0; }
  void Set(int x, int y, bool black);
  // Rows cut to (w + 7) / 8 bytes with the bits past the width cleared, as a decoder gives them.
  std::vector<std::uint8_t> Packed() const;
};

enum class Pattern {
  AllWhite,
  AllBlack,
  Random,          // independent pixels
  TextLike,        // glyph-sized blocks on lines, edges moving a little from row to row
  EveryRunLength,  // runs of 1, 2, 3, ... pixels in both colours, past 2560 on wide rows
  LongRuns,        // runs of 2559 to 2625 pixels and a black start
};

std::string PatternName(Pattern pattern);
BilevelImage MakeBilevel(Pattern pattern, int width, int rows, unsigned seed);

}  // namespace velliro::testing
