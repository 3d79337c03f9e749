/*
 * Implements the bitmap's sizing and bit access; the constructor fixes the padded stride once and
 * zero-fills every row, so a new bitmap starts black in either format.
 */
#include "imaging/picture_bitmap.h"

#include <stdexcept>

namespace velliro {

TPictureBitmap::TPictureBitmap(int width, int height, TPixelFormat format)
    : width_(width), height_(height), format_(format) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
  // Rounds each row up to 4 bytes: pf24RGB width 5 has 15 row bytes and stride 16, and pf1g width
  // 10 has 2 row bytes and stride 4.
  stride_ = (RowBytes() + 3) / 4 * 4;
  pixels_.assign(stride_ * static_cast<std::size_t>(height), 0);
}

std::size_t TPictureBitmap::RowBytes() const {
  const auto w = static_cast<std::size_t>(width_);
  return format_ == TPixelFormat::pf1g ? (w + 7) / 8 : 3 * w;
}

void TPictureBitmap::AddAlpha() {
  alpha_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 255);
}

bool TPictureBitmap::GetBit(int x, int y) const {
  return (Row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void TPictureBitmap::SetBit(int x, int y, bool white) {
  std::uint8_t& b = Row(y)[x >> 3];
  const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
  b = white ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
}

}  // namespace velliro
