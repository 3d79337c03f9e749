#include "imaging/bilevel_downscaler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace velliro {
namespace {

// Source pixels [first, last] under one new pixel, with the share of the two end ones.
// Shares are in units of 1 / out of a source pixel, so every new pixel covers exactly
// `in` units and the sums stay whole numbers.
struct Span {
  int first = 0;
  int last = 0;
  std::uint32_t first_share = 0;
  std::uint32_t last_share = 0;
};

std::vector<Span> Spans(int in, int out) {
  std::vector<Span> spans(static_cast<std::size_t>(out));
  for (int o = 0; o < out; ++o) {
    const long long begin = static_cast<long long>(o) * in;  // in units of 1 / out
    const long long end = begin + in;
    Span& s = spans[static_cast<std::size_t>(o)];
    s.first = static_cast<int>(begin / out);
    s.last = static_cast<int>((end - 1) / out);
    if (s.first == s.last) {
      s.first_share = s.last_share = static_cast<std::uint32_t>(in);
    } else {
      s.first_share = static_cast<std::uint32_t>((s.first + 1LL) * out - begin);
      s.last_share = static_cast<std::uint32_t>(end - static_cast<long long>(s.last) * out);
    }
  }
  return spans;
}

constexpr int kWordPixels = 64;

// For each byte, all ones in the lanes of its set bits, first pixel in the top bit.
const auto kBitMasks = [] {
  std::array<std::array<std::uint32_t, 8>, 256> masks{};
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k) masks[b][k] = (b >> (7 - k)) & 1 ? 0xFFFFFFFFu : 0u;
  }
  return masks;
}();

// Adds weight to black[x] for every black (0) bit of the row and marks the 64-pixel
// words that held any; the white words, the bulk of a page, are skipped whole.
void AddBlack(const std::uint8_t* bits, int width, std::uint32_t weight, std::uint32_t* black,
              std::uint8_t* dirty) {
  const int bytes = (width + 7) / 8;
  for (int i = 0; i < bytes; i += 8) {
    const int n = std::min(8, bytes - i);
    std::uint64_t word = ~std::uint64_t{0};
    std::memcpy(&word, bits + i, static_cast<std::size_t>(n));
    if (word == ~std::uint64_t{0}) continue;
    dirty[i / 8] = 1;
    for (int j = i; j < i + n; ++j) {
      const auto b = static_cast<std::uint8_t>(~bits[j]);
      if (!b) continue;
      std::uint32_t* d = black + 8 * j;
      const std::array<std::uint32_t, 8>& mask = kBitMasks[b];
      for (int k = 0; k < 8; ++k) d[k] += weight & mask[k];
    }
  }
}

}  // namespace

TPictureBitmap DownscaleBilevel(const TPictureBitmap& bitmap, int width, int height) {
  const int in_w = bitmap.Width();
  const int in_h = bitmap.Height();
  if (bitmap.PixelFormat() != TPixelFormat::pf1g || bitmap.HasAlpha() || width < 1 || height < 1 ||
      width > in_w || height > in_h) {
    throw std::invalid_argument("Cannot shrink this picture to " + std::to_string(width) + " x " +
                                std::to_string(height));
  }
  const std::vector<Span> columns = Spans(in_w, width);
  const std::vector<Span> rows = Spans(in_h, height);
  // The first and the last new column over each source column.
  std::vector<int> first_column(static_cast<std::size_t>(in_w));
  std::vector<int> last_column(static_cast<std::size_t>(in_w));
  for (int x = width - 1; x >= 0; --x) {
    const Span& c = columns[static_cast<std::size_t>(x)];
    for (int i = c.first; i <= c.last; ++i) first_column[static_cast<std::size_t>(i)] = x;
  }
  for (int x = 0; x < width; ++x) {
    const Span& c = columns[static_cast<std::size_t>(x)];
    for (int i = c.first; i <= c.last; ++i) last_column[static_cast<std::size_t>(i)] = x;
  }
  // A new pixel covers in_w * in_h units: in_h from its rows times in_w from its columns.
  const std::uint64_t area = static_cast<std::uint64_t>(in_w) * static_cast<std::uint64_t>(in_h);
  const int words = (in_w + kWordPixels - 1) / kWordPixels;
  // Bits past the last pixel may be black; the padding of black[] takes them.
  std::vector<std::uint32_t> black(static_cast<std::size_t>(words) * kWordPixels);
  std::vector<std::uint8_t> dirty(static_cast<std::size_t>(words));
  const std::size_t out_bytes = (static_cast<std::size_t>(width) + 7) / 8;
  const int tail = width & 7;
  TPictureBitmap out(width, height, TPixelFormat::pf1g);
  for (int y = 0; y < height; ++y) {
    const Span& r = rows[static_cast<std::size_t>(y)];
    for (int j = r.first; j <= r.last; ++j) {
      const std::uint32_t weight = j == r.first  ? r.first_share
                                   : j == r.last ? r.last_share
                                                 : static_cast<std::uint32_t>(height);
      AddBlack(bitmap.Row(j), in_w, weight, black.data(), dirty.data());
    }
    std::uint8_t* dst = out.Row(y);
    std::memset(dst, 0xFF, out_bytes);
    if (tail) dst[out_bytes - 1] = static_cast<std::uint8_t>(0xFF << (8 - tail));
    int done = -1;  // new columns up to here are set
    for (int w = 0; w < words; ++w) {
      if (!dirty[static_cast<std::size_t>(w)]) continue;
      const int first_pixel = w * kWordPixels;
      const int last_pixel = std::min(in_w, first_pixel + kWordPixels) - 1;
      const int to = last_column[static_cast<std::size_t>(last_pixel)];
      for (int x = std::max(done + 1, first_column[static_cast<std::size_t>(first_pixel)]); x <= to;
           ++x) {
        const Span& c = columns[static_cast<std::size_t>(x)];
        std::uint64_t sum =
            static_cast<std::uint64_t>(black[static_cast<std::size_t>(c.first)]) * c.first_share;
        if (c.first != c.last) {
          std::uint64_t middle = 0;
          for (int i = c.first + 1; i < c.last; ++i) middle += black[static_cast<std::size_t>(i)];
          sum += middle * static_cast<std::uint64_t>(width) +
                 static_cast<std::uint64_t>(black[static_cast<std::size_t>(c.last)]) * c.last_share;
        }
        // Black only when it covers more than half, as a grey of 128 counts as white.
        if (2 * sum > area)
          dst[x >> 3] = static_cast<std::uint8_t>(dst[x >> 3] & ~(0x80 >> (x & 7)));
      }
      done = to;
    }
    for (int w = 0; w < words; ++w) {
      if (!dirty[static_cast<std::size_t>(w)]) continue;
      dirty[static_cast<std::size_t>(w)] = 0;
      std::fill_n(black.begin() + static_cast<std::ptrdiff_t>(w) * kWordPixels, kWordPixels, 0u);
    }
  }
  return out;
}

}  // namespace velliro
