#include "imaging/frame_to_bitmap.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace velliro {
namespace {

bool HasAlphaBand(const TDecodedFrame& frame) { return frame.bands == 2 || frame.bands == 4; }

// Packs one row of grey bytes that are all 0 or 255 into bits, eight at a time; false as
// soon as any byte is something else.
bool PackBlackAndWhiteRow(const std::uint8_t* grey, int width, std::uint8_t* bits) {
  static const auto kReversed = [] {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
      int r = 0;
      for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1) << (7 - i);
      table[b] = static_cast<std::uint8_t>(r);
    }
    return table;
  }();
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t v;
    std::memcpy(&v, grey + x, 8);
    // Every byte 0x00 or 0xFF: each bit equals its neighbour within the byte.
    if (((v ^ (v >> 1)) & 0x7F7F7F7F7F7F7F7FULL) != 0) return false;
    // Gathers the top bit of each byte; byte i lands in bit i, so the order is reversed.
    const auto gathered = static_cast<std::uint8_t>(
        ((v & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56);
    bits[x >> 3] = kReversed[gathered];
  }
  std::uint8_t last = 0;
  for (int i = 0; x + i < width; ++i) {
    const std::uint8_t v = grey[x + i];
    if (v != 0 && v != 255) return false;
    if (v) last = static_cast<std::uint8_t>(last | (0x80 >> i));
  }
  if (x < width) bits[x >> 3] = last;
  return true;
}

bool IsBlackAndWhite(const TDecodedFrame& frame) {
  const int colour_bands = frame.bands - (HasAlphaBand(frame) ? 1 : 0);
  const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
  const std::uint8_t* p = frame.pixels;
  for (std::size_t i = 0; i < count; ++i, p += frame.bands) {
    const std::uint8_t v = p[0];
    if (v != 0 && v != 255) return false;
    if (colour_bands == 3 && (p[1] != v || p[2] != v)) return false;
  }
  return true;
}

}  // namespace

TPictureBitmap BitmapFromFrame(const TDecodedFrame& frame) {
  // The common bilevel case (a scan: one grey band) is checked and packed in one pass.
  if (frame.bands == 1 && !frame.lossy) {
    TPictureBitmap bits(frame.width, frame.height, TPixelFormat::pf1g);
    bool bilevel = true;
    for (int y = 0; y < frame.height && bilevel; ++y) {
      bilevel = PackBlackAndWhiteRow(
          frame.pixels + static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(y),
          frame.width, bits.Row(y));
    }
    if (bilevel) return bits;
  }
  const bool bilevel = !frame.lossy && IsBlackAndWhite(frame);
  const bool alpha = HasAlphaBand(frame);
  const int colour_bands = frame.bands - (alpha ? 1 : 0);
  TPictureBitmap bitmap(frame.width, frame.height,
                        bilevel ? TPixelFormat::pf1g : TPixelFormat::pf24RGB);
  if (alpha) bitmap.AddAlpha();
  const std::size_t src_stride = static_cast<std::size_t>(frame.width) * frame.bands;
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* s = frame.pixels + src_stride * static_cast<std::size_t>(y);
    std::uint8_t* d = bitmap.Row(y);
    if (bilevel) {
      for (int x = 0; x < frame.width; ++x) {
        if (s[static_cast<std::size_t>(x) * frame.bands] != 0) {
          d[x >> 3] = static_cast<std::uint8_t>(d[x >> 3] | (0x80 >> (x & 7)));
        }
      }
    } else if (colour_bands == 3) {
      for (int x = 0; x < frame.width; ++x, s += frame.bands, d += 3) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
    } else {
      for (int x = 0; x < frame.width; ++x, s += frame.bands, d += 3) {
        d[0] = d[1] = d[2] = s[0];
      }
    }
    if (alpha) {
      const std::uint8_t* a = frame.pixels + src_stride * static_cast<std::size_t>(y) + colour_bands;
      std::uint8_t* out = bitmap.AlphaRow(y);
      for (int x = 0; x < frame.width; ++x, a += frame.bands) out[x] = *a;
    }
  }
  return bitmap;
}

}  // namespace velliro
