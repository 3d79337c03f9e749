/*
 * Turns one list entry into an upright picture no larger than a box, trying cheaper sources first.
 * For frame 0 it tries the shared thumbnail cache first, then a JPEG's embedded EXIF preview if
 * that has the picture's shape and is large enough. Otherwise it decodes the file through the
 * picture reader and stores the result in the shared cache at the cache's own size. Reader
 * failures arrive as exceptions and become a null picture with a reason. ToQImage converts the
 * reader's bitmaps for Qt.
 */
#include "imagelist/thumbnail_maker.h"

#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

#include "imagelist/shared_thumbnail_cache.h"
#include "imagelist/utf8_path.h"
#include "imaging/jpeg_header.h"
#include "imaging/picture_reader.h"

namespace velliro {
namespace {

// Only shrinks: a 300 x 200 picture in a 256 x 256 box becomes 256 x 170, while a 100 x 80 picture
// comes back unchanged.
QImage ScaledToBox(const QImage& image, QSize box) {
  if (image.width() > box.width() || image.height() > box.height()) {
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

// Applies EXIF orientations 2 to 8 to the stored pixels; 1 and any other value leave them as they
// are. Cases 5 to 8 swap width and height.
QImage Upright(const QImage& stored, int orientation) {
  switch (orientation) {
    case 2:
      return stored.mirrored(true, false);
    case 3:
      return stored.transformed(QTransform().rotate(180));
    case 4:
      return stored.mirrored(false, true);
    case 5:
      return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
      return stored.transformed(QTransform().rotate(90));
    case 7:
      return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
      return stored.transformed(QTransform().rotate(270));
    default:
      return stored;
  }
}

// The preview a camera embeds, when it is as large as the thumbnail will be and shows the
// whole picture (some cameras pad a 3:2 picture to a 4:3 preview with black bars).
std::optional<Thumbnail> FromExifPreview(const TJpegHeader& header, QSize box) {
  if (header.exif_thumbnail.empty()) return std::nullopt;
  const QSize full(header.width, header.height);  // as stored
  const bool turned = header.orientation >= 5;
  // Orientations 5 and up swap the sides, so the fit uses the transposed size: a stored 4000 x
  // 3000 picture with orientation 6 fits a 256 box as 192 x 256.
  const QSize fitted = (turned ? full.transposed() : full).scaled(box, Qt::KeepAspectRatio);
  QImage preview = QImage::fromData(reinterpret_cast<const uchar*>(header.exif_thumbnail.data()),
                                    static_cast<int>(header.exif_thumbnail.size()), "JPEG");
  if (preview.isNull()) return std::nullopt;
  const long long pw = preview.width(), ph = preview.height();
  // Within a pixel of the picture's shape.
  if (std::llabs(pw * full.height() - ph * full.width()) > std::max(full.width(), full.height())) {
    return std::nullopt;
  }
  const QSize upright_preview = turned ? preview.size().transposed() : preview.size();
  // fitted is scaled up for a picture smaller than the box, so taking the minimum with the full
  // size keeps a small picture's preview from having to exceed it.
  if (upright_preview.width() < std::min(fitted.width(), full.width()) ||
      upright_preview.height() < std::min(fitted.height(), full.height())) {
    return std::nullopt;
  }
  Thumbnail result;
  result.image = ScaledToBox(Upright(preview, header.orientation), box);
  // Reported upright, the same way as the thumbnail itself.
  result.full_size = turned ? full.transposed() : full;
  return result;
}

}  // namespace

QImage ToQImage(const TPictureBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  const auto stride = static_cast<qsizetype>(bitmap.Stride());
  if (bitmap.PixelFormat() == TPixelFormat::pf1g) {
    // Format_Mono takes the first pixel of each byte from its top bit. The converted copy below no
    // longer refers to the bitmap's bits.
    QImage mono(bitmap.Bits(), w, h, stride, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // a set bit is white
    return mono.convertToFormat(QImage::Format_RGB32);
  }
  // Reads the bytes as blue, green, red per pixel; copy() detaches the image from the bitmap's
  // buffer, which a QImage built on external data does not own.
  QImage rgb = QImage(bitmap.Bits(), w, h, stride, QImage::Format_BGR888).copy();
  if (!bitmap.HasAlpha()) return rgb;
  // Alpha comes in separate rows, so it is written into each pixel after conversion. ARGB32 is not
  // premultiplied, so the colour values stay as they are.
  QImage argb = rgb.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    const std::uint8_t* alpha = bitmap.AlphaRow(y);
    for (int x = 0; x < w; ++x)
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha[x]);
  }
  return argb;
}

Thumbnail MakeThumbnail(const ThumbKey& key, QSize box) {
  const std::string& file = key.path;
  const QString qfile = QString::fromStdString(file);
  const int frame = key.frame;
  // The shared cache knows files, not their frames.
  const SharedThumbnailCache cache(box);
  // Frames above 0 never use the shared cache or the EXIF preview; they are always decoded.
  const bool cached_kind = frame == 0 && cache.Usable();
  Thumbnail result;
  try {
    if (cached_kind) {
      if (std::optional<SharedThumbnail> found = cache.Find(qfile)) {
        result.image = ScaledToBox(found->image, box);
        result.full_size = found->full_size;
        // A cached entry without a usable full size is completed from the file's header.
        if (!result.full_size.isValid() || result.full_size.isEmpty()) {
          const TPictureSize full = ReadPictureSize(PathFromUtf8(file), 0);
          result.full_size = QSize(full.width, full.height);
        }
      }
    }
    if (result.image.isNull() && frame == 0) {
      if (const std::optional<TJpegHeader> header = ReadJpegHeader(PathFromUtf8(file))) {
        // A preview that is too small or differently shaped leaves the image null, so decoding
        // follows.
        if (std::optional<Thumbnail> preview = FromExifPreview(*header, box)) result = *preview;
      }
    }
    if (result.image.isNull()) {
      // Decoded once at the cache's size, so the same picture serves both.
      const QSize decode_box = cached_kind ? QSize(cache.Side(), cache.Side()) : box;
      TReadParams params;
      params.frame = frame;
      params.min_width = decode_box.width();
      params.min_height = decode_box.height();
      TPictureSize full;
      QImage image = ToQImage(ReadPicture(PathFromUtf8(file), params, &full));
      // The size ReadPicture reports is kept even when the conversion gives a null image.
      result.full_size = QSize(full.width, full.height);
      if (!image.isNull()) {
        // Suppose the cache side is 512 and the box is 128: a 4000 x 3000 decode is stored as 512
        // x 384 and returned as 128 x 96.
        image = ScaledToBox(image, decode_box);
        if (cached_kind) cache.Store(qfile, image, result.full_size);
        result.image = ScaledToBox(image, box);
      }
    }
    if (!result.image.isNull()) {
      // Every returned picture has one format, whichever path made it.
      result.image = result.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
  } catch (const std::exception& e) {
    // An unreadable file keeps a null picture; the view marks it.
    // Properties and the list name the file themselves.
    result = Thumbnail();
    // Any full size found before the throw is discarded along with the picture.
    result.error = QString::fromStdString(ReadFailureReason(e.what(), PathFromUtf8(file)));
  }
  // Covers a read that gave no picture without throwing, so a null image always carries a reason.
  if (result.image.isNull() && result.error.isEmpty()) result.error = QStringLiteral("no picture");
  return result;
}

}  // namespace velliro
