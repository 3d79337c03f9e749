/*
 * Converts a bitmap into a QImage in one of three formats, chosen by pixel format and alpha. Rows
 * are copied whole where the layouts match, and pixel by pixel when alpha must be merged in.
 */
#include "preview/bitmap_to_image.h"

#include <cstring>

namespace velliro {

QImage BitmapToImage(const TPictureBitmap& bitmap) {
  // An empty bitmap gives a null QImage.
  if (bitmap.IsEmpty()) return {};
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  if (bitmap.PixelFormat() == TPixelFormat::pf1g) {
    QImage image(w, h, QImage::Format_Mono);
    // Index 0 is black and index 1 is white, so a set bit shows white.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < h; ++y) std::memcpy(image.scanLine(y), bitmap.Row(y), bitmap.RowBytes());
    return image;
  }
  if (!bitmap.HasAlpha()) {
    QImage image(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) std::memcpy(image.scanLine(y), bitmap.Row(y), bitmap.RowBytes());
    return image;
  }
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* bgr = bitmap.Row(y);
    const std::uint8_t* alpha = bitmap.AlphaRow(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x)
      out[x] = qRgba(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x], alpha[x]);
  }
  return image;
}

}  // namespace velliro
