/*
 * Builds 1-bit test images for the fax coder tests. BilevelImage keeps rows padded to 32-bit words
 * with the leftmost pixel in the high bit, and Set writes single pixels. Packed strips that
 * padding into the tightly packed rows a decoder hands back. MakeBilevel fills an image by pattern
 * from a seeded Mersenne Twister, so one seed always gives one image, and it uses FillRuns to lay
 * out alternating runs for the run-length patterns. Bits past the width are then filled with
 * noise, which Packed masks away again.
 */
#include <algorithm>
#include <random>

#include "pdf/encoders/bilevel_patterns.h"

namespace velliro::testing {

// The stride rounds the width up to whole 32-bit words, e.g. width 77 gives 3 words, 12 bytes. The
// zeroed pixels start all white, since Set stores black as a 1 bit.
BilevelImage::BilevelImage(int w, int h)
    : width(w),
      rows(h),
      stride(static_cast<std::size_t>((w + 31) / 32) * 4),
      pixels(stride * static_cast<std::size_t>(h)) {}

void BilevelImage::Set(int x, int y, bool black) {
  // For example x = 10 lands in byte 1 with mask 0x20.
  const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
  if (black) {
    Row(y)[x >> 3] |= mask;
  } else {
    Row(y)[x >> 3] &= static_cast<std::uint8_t>(~mask);
  }
}

std::vector<std::uint8_t> BilevelImage::Packed() const {
  const auto row_bytes = static_cast<std::size_t>((width + 7) / 8);
  std::vector<std::uint8_t> packed;
  for (int y = 0; y < rows; ++y) {
    packed.insert(packed.end(), Row(y), Row(y) + row_bytes);
    // Clears the bits past the width in the last byte, e.g. width 77 keeps the top 5 bits (0xF8),
    // so padding noise never reaches a comparison.
    if (width % 8 != 0) packed.back() &= static_cast<std::uint8_t>(0xFF << (8 - width % 8));
  }
  return packed;
}

std::string PatternName(Pattern pattern) {
  switch (pattern) {
    case Pattern::AllWhite:
      return "all white";
    case Pattern::AllBlack:
      return "all black";
    case Pattern::Random:
      return "random";
    case Pattern::TextLike:
      return "text-like";
    case Pattern::EveryRunLength:
      return "every run length";
    case Pattern::LongRuns:
      return "long runs";
  }
  return "?";
}

namespace {

// Lengths must not be empty. The colour flips after every run and the lengths cycle, so with an
// odd count each length takes the other colour on the next pass; the last run is cut at the width.
void FillRuns(BilevelImage& image, int y, bool first_black, const std::vector<int>& lengths) {
  int x = 0;
  bool black = first_black;
  for (std::size_t i = 0; x < image.width; i = (i + 1) % lengths.size()) {
    for (int end = std::min(image.width, x + lengths[i]); x < end; ++x) image.Set(x, y, black);
    black = !black;
  }
}

}  // namespace

BilevelImage MakeBilevel(Pattern pattern, int width, int rows, unsigned seed) {
  BilevelImage image(width, rows);
  std::mt19937 random(seed);
  switch (pattern) {
    case Pattern::AllWhite:
      break;
    case Pattern::AllBlack:
      std::fill(image.pixels.begin(), image.pixels.end(), 0xFF);
      break;
    case Pattern::Random:
      for (auto& byte : image.pixels) byte = static_cast<std::uint8_t>(random());
      break;
    case Pattern::TextLike: {
      // Lines of "glyphs": for each text line a set of stems whose edges drift by a few
      // pixels per row, giving vertical, pass and horizontal codes in a realistic mix.
      for (int line_top = 0; line_top < rows; line_top += 24) {
        // Text lines start 24 rows apart and hold stems over their first 16 rows; stems start
        // within the first 8 pixels, are 1 to 5 wide, and have gaps of 3 to 16 between them.
        std::vector<std::pair<int, int>> stems;  // start, length
        for (int x = static_cast<int>(random() % 8); x < width;
             x += 3 + static_cast<int>(random() % 14)) {
          const int length = 1 + static_cast<int>(random() % 5);
          stems.emplace_back(x, length);
          x += length;
        }
        for (int y = line_top; y < std::min(rows, line_top + 16); ++y) {
          for (auto& [start, length] : stems) {
            // Each stem has a one in four chance per row to move by -4 to 4 and to change length
            // by -2 to 2 (never below 1); a start can go negative, so the fill clamps at 0.
            if (random() % 4 == 0) start += static_cast<int>(random() % 9) - 4;
            if (random() % 4 == 0)
              length = std::max(1, length + static_cast<int>(random() % 5) - 2);
            for (int x = std::max(0, start); x < std::min(width, start + length); ++x)
              image.Set(x, y, true);
          }
        }
      }
      break;
    }
    case Pattern::EveryRunLength:
      // Over 82 rows every make-up code (64 to 2624) meets both colours, and the short
      // runs between them meet every terminating code.
      for (int y = 0; y < rows; ++y) {
        // Row 1, for example, starts black with runs 141, 8, 2, 257, 2 repeated across the width.
        FillRuns(image, y, y % 2 == 1,
                 {64 * (1 + y % 41) + y * 13 % 64, 1 + y * 7 % 64, 1 + y % 64,
                  64 * (1 + y * 3 % 41) + y % 64, 1 + y % 63});
      }
      break;
    case Pattern::LongRuns:
      for (int y = 0; y < rows; ++y) {
        // Long runs of 2559 to 2625 with short runs of 1 to 70 between them; every third row
        // starts black.
        const int long_run = 2559 + static_cast<int>(random() % 67);
        FillRuns(image, y, y % 3 == 0, {long_run, 1 + static_cast<int>(random() % 70)});
      }
      break;
  }
  // Noise past the width: never coded.
  if (width % 32 != 0) {
    for (int y = 0; y < rows; ++y) {
      for (int x = width; x < static_cast<int>(image.stride * 8); ++x)
        image.Set(x, y, random() % 2 == 0);
    }
  }
  return image;
}

}  // namespace velliro::testing
