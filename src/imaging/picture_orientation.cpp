/*
 * Carries out the eight EXIF orientations as exact pixel copies. MappingFor turns an orientation
 * into an affine map from each destination pixel to its source pixel. OrientPicture sizes the
 * result, swapping width and height for orientations 5 to 8, and passes the map to MoveBits for
 * pf1g rows or to MoveBytes for 3-byte pixels. It then runs MoveBytes again with one byte per
 * pixel over the unpadded alpha.
 */
#include "imaging/picture_orientation.h"

#include <algorithm>
#include <cstddef>

namespace velliro {
namespace {

// Source position of destination pixel (dx, dy):
// sx = x0 + ax * dx + bx * dy, sy = y0 + ay * dx + by * dy.
struct TMapping {
  int x0, ax, bx, y0, ay, by;
};

// Orientation 6 gives sx = dy and sy = sh - 1 - dx, so the destination's first row reads the
// source's first column from bottom to top; values outside 2..8 get the identity map.
TMapping MappingFor(int orientation, int sw, int sh) {
  switch (orientation) {
    case 2:
      return {sw - 1, -1, 0, 0, 0, 1};
    case 3:
      return {sw - 1, -1, 0, sh - 1, 0, -1};
    case 4:
      return {0, 1, 0, sh - 1, 0, -1};
    case 5:
      return {0, 0, 1, 0, 1, 0};
    case 6:
      return {0, 0, 1, sh - 1, -1, 0};
    case 7:
      return {sw - 1, 0, -1, sh - 1, -1, 0};
    case 8:
      return {sw - 1, 0, -1, 0, 1, 0};
    default:
      return {0, 1, 0, 0, 0, 1};
  }
}

// Blocks of the destination keep both source and destination reads within cache when
// the move transposes.
constexpr int kTile = 64;

template <int bytes_per_pixel>
void MoveBytes(const std::uint8_t* src, std::ptrdiff_t src_stride, std::uint8_t* dst,
               std::ptrdiff_t dst_stride, int dw, int dh, const TMapping& m) {
  // Moving one destination pixel right moves the source by ax pixels and ay rows. Each tile row
  // therefore computes its start once and then adds this step, e.g. -src_stride for orientation 6.
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(m.ax) * bytes_per_pixel +
                              static_cast<std::ptrdiff_t>(m.ay) * src_stride;
  for (int ty = 0; ty < dh; ty += kTile) {
    for (int tx = 0; tx < dw; tx += kTile) {
      const int x_end = std::min(dw, tx + kTile);
      const int y_end = std::min(dh, ty + kTile);
      for (int dy = ty; dy < y_end; ++dy) {
        const int sx = m.x0 + m.ax * tx + m.bx * dy;
        const int sy = m.y0 + m.ay * tx + m.by * dy;
        const std::uint8_t* s =
            src + sy * src_stride + static_cast<std::ptrdiff_t>(sx) * bytes_per_pixel;
        std::uint8_t* d = dst + dy * dst_stride + static_cast<std::ptrdiff_t>(tx) * bytes_per_pixel;
        for (int dx = tx; dx < x_end; ++dx) {
          for (int b = 0; b < bytes_per_pixel; ++b) d[b] = s[b];
          d += bytes_per_pixel;
          s += step;
        }
      }
    }
  }
}

void MoveBits(const TPictureBitmap& src, TPictureBitmap& dst, const TMapping& m) {
  const auto stride = static_cast<std::ptrdiff_t>(src.Stride());
  const std::uint8_t* bits = src.Bits();
  for (int dy = 0; dy < dst.Height(); ++dy) {
    int sx = m.x0 + m.bx * dy;
    int sy = m.y0 + m.by * dy;
    std::uint8_t* out = dst.Row(dy);
    std::uint8_t byte = 0;
    int dx = 0;
    for (; dx < dst.Width(); ++dx) {
      const int bit = (bits[sy * stride + (sx >> 3)] >> (7 - (sx & 7))) & 1;
      byte = static_cast<std::uint8_t>((byte << 1) | bit);
      if ((dx & 7) == 7) {
        out[dx >> 3] = byte;
        byte = 0;
      }
      sx += m.ax;
      sy += m.ay;
    }
    // A row whose width is not a multiple of 8 leaves its last bits in the low end of byte;
    // shifting them up aligns them with the most significant bit, so width 10 shifts 2 bits left
    // by 6.
    if ((dx & 7) != 0) out[dx >> 3] = static_cast<std::uint8_t>(byte << (8 - (dx & 7)));
  }
}

}  // namespace

TPictureBitmap OrientPicture(const TPictureBitmap& stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int sw = stored.Width();
  const int sh = stored.Height();
  const bool transposed = orientation >= 5;
  TPictureBitmap out(transposed ? sh : sw, transposed ? sw : sh, stored.PixelFormat());
  if (stored.IsEmpty()) return out;
  const TMapping m = MappingFor(orientation, sw, sh);
  if (stored.PixelFormat() == TPixelFormat::pf1g) {
    MoveBits(stored, out, m);
  } else {
    MoveBytes<3>(stored.Bits(), static_cast<std::ptrdiff_t>(stored.Stride()), out.Bits(),
                 static_cast<std::ptrdiff_t>(out.Stride()), out.Width(), out.Height(), m);
  }
  if (stored.HasAlpha()) {
    out.AddAlpha();
    // Alpha rows are unpadded, so the source width sw and the destination width serve as the
    // strides.
    MoveBytes<1>(stored.AlphaRow(0), sw, out.AlphaRow(0), out.Width(), out.Width(), out.Height(),
                 m);
  }
  return out;
}

}  // namespace velliro
