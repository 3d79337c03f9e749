// Small picture files written into a test folder.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <vips/vips8>
#pragma pop_macro("signals")

namespace velliro::test {

inline QString WritePicture(const QDir& dir, const QString& name, QSize size = {64, 48},
                            QColor colour = QColor(200, 60, 40)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  // A dark top band shows which way is up in screenshots.
  for (int y = 0; y < size.height() / 4; ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(20, 20, 20));
  const QString path = dir.filePath(name);
  const QString suffix = QFileInfo(name).suffix().toLower();
  image.save(path, suffix == "jpg" ? "JPEG" : suffix == "bmp" ? "BMP" : "PNG");
  return path;
}

// A GIF or TIFF (by name) holding frames of distinct colours.
inline QString WriteFrames(const QDir& dir, const QString& name, int frames,
                           QSize size = {24, 16}) {
  static const bool started = VIPS_INIT("velliro-tests") == 0;
  Q_UNUSED(started);
  QImage tall(size.width(), size.height() * frames, QImage::Format_RGBA8888);
  for (int f = 0; f < frames; ++f) {
    const QColor colour = QColor::fromHsv(f * 360 / frames, 200, 220);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) tall.setPixelColor(x, f * size.height() + y, colour);
  }
  vips::VImage image =
      vips::VImage::new_from_memory(tall.bits(), static_cast<size_t>(tall.sizeInBytes()),
                                    tall.width(), tall.height(), 4, VIPS_FORMAT_UCHAR);
  image = image.copy();
  image.set("page-height", size.height());
  const QString path = dir.filePath(name);
  image.write_to_file(path.toUtf8().constData());
  return path;
}

}  // namespace velliro::test
