#include "imagelist/thumbnail_maker.h"

#include <exception>

#include "imagelist/utf8_path.h"
#include "imaging/picture_reader.h"

namespace velliro {

QImage ToQImage(const TPictureBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  const auto stride = static_cast<qsizetype>(bitmap.Stride());
  if (bitmap.PixelFormat() == TPixelFormat::pf1g) {
    QImage mono(bitmap.Bits(), w, h, stride, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // a set bit is white
    return mono.convertToFormat(QImage::Format_RGB32);
  }
  QImage rgb = QImage(bitmap.Bits(), w, h, stride, QImage::Format_BGR888).copy();
  if (!bitmap.HasAlpha()) return rgb;
  QImage argb = rgb.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    const std::uint8_t* alpha = bitmap.AlphaRow(y);
    for (int x = 0; x < w; ++x) line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha[x]);
  }
  return argb;
}

Thumbnail MakeThumbnail(const ThumbKey& key, QSize box) {
  Thumbnail result;
  try {
    TReadParams params;
    params.frame = key.frame;
    params.min_width = box.width();
    params.min_height = box.height();
    TPictureSize full;
    QImage image = ToQImage(ReadPicture(PathFromUtf8(key.path), params, &full));
    result.full_size = QSize(full.width, full.height);
    if (!image.isNull() && (image.width() > box.width() || image.height() > box.height())) {
      image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!image.isNull()) result.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } catch (const std::exception& e) {
    // An unreadable file keeps a null picture; the view marks it.
    result.error = QString::fromUtf8(e.what());
  }
  if (result.image.isNull() && result.error.isEmpty()) result.error = QStringLiteral("no picture");
  return result;
}

}  // namespace velliro
