/*
 * Turns and resamples bitmaps, and flattens their alpha onto white. RotatePicture reuses
 * OrientPicture. ResamplePicture sends bilevel shrinks without alpha to DownscaleBilevel.
 * Everything else goes through Lanczos-3 on byte planes built by ColourPlane and AlphaPlane, with
 * colour premultiplied when transparency is present and divided back out when the result is
 * written. RemoveAlphaOntoWhite blends colour against white in place and drops the alpha channel.
 */
#include "imaging/picture_transform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "imaging/bilevel_downscaler.h"
#include "imaging/lanczos_resampler.h"
#include "imaging/picture_orientation.h"

namespace velliro {
namespace {

// One byte per bit: 0 for black, 255 for white.
void UnpackBits(const std::uint8_t* bits, int width, std::uint8_t* out) {
  // The table is built once; entry b holds the eight bytes of b's bits, most significant first.
  // For width 10, one whole byte is copied and pixels 8 and 9 come from bits[1].
  static const auto kTable = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int b = 0; b < 256; ++b) {
      for (int i = 0; i < 8; ++i) table[b][i] = (b & (0x80 >> i)) ? 255 : 0;
    }
    return table;
  }();
  const int whole = width / 8;
  for (int i = 0; i < whole; ++i, out += 8) std::memcpy(out, kTable[bits[i]].data(), 8);
  for (int x = whole * 8; x < width; ++x, ++out) *out = kTable[bits[whole]][x - whole * 8];
}

// Grey bytes (0 or 255) for pf1g, blue-green-red triples for pf24RGB; with alpha the
// colours are premultiplied (when asked) so that transparent pixels lend no colour to
// their neighbours.
TPlane ColourPlane(const TPictureBitmap& bitmap, bool premultiply) {
  const bool bilevel = bitmap.PixelFormat() == TPixelFormat::pf1g;
  TPlane plane{bitmap.Width(), bitmap.Height(), bilevel ? 1 : 3, {}};
  plane.data.resize(static_cast<std::size_t>(plane.width) * plane.height * plane.channels);
  std::uint8_t* out = plane.data.data();
  // RGB rows without premultiplication copy straight, as RowBytes equals plane width times 3. The
  // loop below is reached only with premultiply set, so alpha is never null there.
  if (!bilevel && !premultiply) {
    const std::size_t row_bytes = bitmap.RowBytes();
    for (int y = 0; y < bitmap.Height(); ++y, out += row_bytes) {
      std::copy_n(bitmap.Row(y), row_bytes, out);
    }
    return plane;
  }
  if (bilevel && !premultiply) {
    for (int y = 0; y < bitmap.Height(); ++y, out += plane.width)
      UnpackBits(bitmap.Row(y), plane.width, out);
    return plane;
  }
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.Row(y);
    const std::uint8_t* alpha = premultiply ? bitmap.AlphaRow(y) : nullptr;
    for (int x = 0; x < bitmap.Width(); ++x) {
      for (int c = 0; c < plane.channels; ++c, ++out) {
        unsigned v = bilevel ? ((row[x >> 3] >> (7 - (x & 7))) & 1u) * 255u : row[3 * x + c];
        // Rounded product: v = 200 with alpha 128 gives (25600 + 127) / 255 = 100.
        if (alpha) v = (v * alpha[x] + 127) / 255;
        *out = static_cast<std::uint8_t>(v);
      }
    }
  }
  return plane;
}

bool AllOpaque(const TPictureBitmap& bitmap) {
  const std::uint8_t* alpha = bitmap.AlphaRow(0);
  const std::size_t count = static_cast<std::size_t>(bitmap.Width()) * bitmap.Height();
  return std::all_of(alpha, alpha + count, [](std::uint8_t a) { return a == 255; });
}

TPlane AlphaPlane(const TPictureBitmap& bitmap) {
  TPlane plane{bitmap.Width(), bitmap.Height(), 1, {}};
  plane.data.assign(bitmap.AlphaRow(0),
                    bitmap.AlphaRow(0) + static_cast<std::size_t>(plane.width) * plane.height);
  return plane;
}

}  // namespace

// Maps each supported angle to one orientation case of OrientPicture; 0 returns a copy and any
// other angle throws.
TPictureBitmap RotatePicture(const TPictureBitmap& bitmap, int angle_ccw) {
  switch (angle_ccw) {
    case 0:
      return bitmap;
    case 90:
      return OrientPicture(bitmap, 8);
    case 180:
      return OrientPicture(bitmap, 3);
    case 270:
      return OrientPicture(bitmap, 6);
    default:
      throw std::invalid_argument("Cannot turn a picture by " + std::to_string(angle_ccw) +
                                  " degrees");
  }
}

TPictureBitmap ResamplePicture(const TPictureBitmap& bitmap, int width, int height) {
  if (width < 1 || height < 1 || bitmap.IsEmpty()) {
    throw std::invalid_argument("Cannot resample a picture to " + std::to_string(width) + " x " +
                                std::to_string(height));
  }
  // The same size returns an unfiltered copy.
  if (width == bitmap.Width() && height == bitmap.Height()) return bitmap;
  const bool bilevel = bitmap.PixelFormat() == TPixelFormat::pf1g;
  // Shrinking a scan ends in black and white anyway; area coverage on the bits gives the
  // same strokes for a fraction of the work.
  if (bilevel && !bitmap.HasAlpha() && width <= bitmap.Width() && height <= bitmap.Height()) {
    return DownscaleBilevel(bitmap, width, height);
  }
  // An alpha channel that is opaque everywhere stays so; only pictures with
  // transparent pixels take the alpha path.
  const bool see_through = bitmap.HasAlpha() && !AllOpaque(bitmap);
  const TPlane colour = ResampleLanczos3(ColourPlane(bitmap, see_through), width, height);
  TPlane alpha;
  if (see_through) alpha = ResampleLanczos3(AlphaPlane(bitmap), width, height);

  // The new bitmap is zero-filled, so a pf1g result starts black and only values of 128 or more
  // set a white bit. Lanczos planes pack their rows tightly, so c walks the colour plane in step
  // with x and ch.
  TPictureBitmap out(width, height, bitmap.PixelFormat());
  if (bitmap.HasAlpha()) out.AddAlpha();
  const std::uint8_t* c = colour.data.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.Row(y);
    std::uint8_t* a = see_through ? out.AlphaRow(y) : nullptr;
    const std::uint8_t* src_a =
        a ? alpha.data.data() + static_cast<std::size_t>(y) * width : nullptr;
    for (int x = 0; x < width; ++x) {
      unsigned divisor = 255;
      if (a) {
        a[x] = src_a[x];
        divisor = src_a[x];
      }
      for (int ch = 0; ch < colour.channels; ++ch, ++c) {
        // Undo the premultiplication; a fully transparent pixel keeps black.
        unsigned v = *c;
        // Divides by the resampled alpha with rounding and a cap at 255: v = 100 with alpha 128
        // gives (25500 + 64) / 128 = 199.
        if (a) v = divisor == 0 ? 0 : std::min(255u, (v * 255 + divisor / 2) / divisor);
        if (bilevel) {
          if (v >= 128) row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
        } else {
          row[3 * x + ch] = static_cast<std::uint8_t>(v);
        }
      }
    }
  }
  return out;
}

void RemoveAlphaOntoWhite(TPictureBitmap& bitmap) {
  if (!bitmap.HasAlpha()) return;
  const bool bilevel = bitmap.PixelFormat() == TPixelFormat::pf1g;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* row = bitmap.Row(y);
    const std::uint8_t* alpha = bitmap.AlphaRow(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const unsigned a = alpha[x];
      if (bilevel) {
        // Black shows only where it is at least half opaque.
        if (a < 128) row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
      } else {
        for (int c = 0; c < 3; ++c) {
          std::uint8_t& v = row[3 * x + c];
          // Blends onto white with rounding: black at alpha 128 gives (0 + 255 * 127 + 127) / 255
          // = 127, and alpha 0 gives 255 for any v.
          v = static_cast<std::uint8_t>((v * a + 255 * (255 - a) + 127) / 255);
        }
      }
    }
  }
  // The alpha is dropped only after every pixel is blended, because each row reads it.
  bitmap.RemoveAlpha();
}

}  // namespace velliro
