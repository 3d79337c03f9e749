// CCITT data (Group 4 and Group 3 two-dimensional) must decode back to the input bits.
//
// Input: a header of three bytes (width low and high bits, mode), then the picture.
// Mode bit 0 picks the coding; mode bit 1 reads the rest as raw rows, else as a list
// of run lengths (two bytes each) so that long runs and their make-up codes are met.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pdf/encoders/ccitt.h"
#include "pdf/encoders/tiff_oracle_helpers.h"

namespace {

constexpr int kMaxWidth = 3000;
constexpr int kMaxRows = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = 1 + (data[0] | data[1] << 8) % kMaxWidth;
  const bool g4 = (data[2] & 1) != 0;
  const bool raw = (data[2] & 2) != 0;
  data += 3;
  size -= 3;

  // Rows as the encoders read them, padded to 32-bit groups; the padding holds input
  // bytes too, which must never be coded.
  const std::size_t stride = static_cast<std::size_t>((width + 31) / 32) * 4;
  std::vector<std::uint8_t> pixels;
  int rows = 0;
  if (raw) {
    rows = static_cast<int>(std::min<std::size_t>(size / stride, kMaxRows));
    pixels.assign(data, data + static_cast<std::size_t>(rows) * stride);
  } else {
    rows = 1;
    pixels.assign(stride, 0);
    int x = 0;
    bool black = (data[0] & 0x80) != 0;
    for (std::size_t i = 0; i + 1 < size && rows <= kMaxRows; i += 2) {
      int run = (data[i] << 8 | data[i + 1]) & 0x1FFF;
      while (run > 0 && rows <= kMaxRows) {
        const int take = std::min(run, width - x);
        for (int end = x + take; x < end; ++x) {
          if (black)
            pixels[static_cast<std::size_t>(rows - 1) * stride +
                   static_cast<std::size_t>(x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
        run -= take;
        if (x == width) {
          x = 0;
          ++rows;
          pixels.resize(static_cast<std::size_t>(rows) * stride, 0);
        }
      }
      black = !black;
    }
    --rows;  // the row being filled is dropped
    if (rows > kMaxRows) rows = kMaxRows;
    pixels.resize(static_cast<std::size_t>(rows) * stride);
  }
  if (rows == 0) return 0;

  velliro::CCITTCoderState state;
  const auto encode = g4 ? velliro::CCITTEncodeRowG4 : velliro::CCITTEncodeRowG3TwoD;
  for (int y = 0; y < rows; ++y)
    encode(pixels.data() + static_cast<std::size_t>(y) * stride, width, state);
  encode(nullptr, 0, state);
  if (state.pending_bits != 0 || !state.reference.empty()) std::abort();

  const auto kind = g4 ? velliro::testing::FaxKind::G4 : velliro::testing::FaxKind::G3TwoD;
  const auto decoded = velliro::testing::DecodeFax(state.output, kind, width, rows);
  if (!decoded) std::abort();
  const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x >> 3);
      const auto got = static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x >> 3);
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
      if (((pixels[at] ^ (*decoded)[got]) & mask) != 0) std::abort();
    }
  }
  return 0;
}
