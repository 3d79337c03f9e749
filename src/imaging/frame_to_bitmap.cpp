#include "imaging/frame_to_bitmap.h"

#include <cstddef>

namespace velliro {
namespace {

bool HasAlphaBand(const TDecodedFrame& frame) { return frame.bands == 2 || frame.bands == 4; }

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
