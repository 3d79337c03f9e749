/*
 * Renders the program's SVG artwork from the built-in resources into images. FaceImage draws each
 * face once at the SVG's own size and keeps it for the rest of the run. ArtworkPixmap renders
 * again on every call, at the logical size times the device pixel ratio. Both go through Render,
 * which gets its path only after the resources have been registered.
 */
#include "widgets/skin_artwork.h"

#include <QPainter>
#include <QSvgRenderer>
#include <map>

// The resources live in a static library; they must be registered by name.
static void InitVelliroResources() { Q_INIT_RESOURCE(velliro); }

namespace velliro {
namespace {

QString ResourcePath(const QString& name) {
  // The function-local static runs the registration once, on the first call, before any resource
  // path is used.
  static const bool registered = [] {
    InitVelliroResources();
    return true;
  }();
  (void)registered;
  return QStringLiteral(":/velliro/") + name;
}

QImage Render(const QString& name, QSize pixels) {
  QSvgRenderer svg(ResourcePath(name));
  // A missing or unreadable SVG gives a null image, and FaceImage then caches that null result.
  if (!svg.isValid()) return {};
  // An empty size means the SVG's own default size.
  if (pixels.isEmpty()) pixels = svg.defaultSize();
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialised, so it is cleared to transparent before the SVG is
  // drawn over it.
  image.fill(Qt::transparent);
  QPainter p(&image);
  svg.render(&p);
  return image;
}

}  // namespace

const QImage& FaceImage(Face face) {
  static std::map<Face, QImage> cache;
  auto it = cache.find(face);
  if (it == cache.end()) {
    const QString name = face == Face::Chinese ? QStringLiteral("face_cn.svg")
                         : face == Face::Other ? QStringLiteral("face_en.svg")
                                               : QStringLiteral("face_frm.svg");
    // Converted to opaque RGB32, which drops alpha. The map keeps the image, so the returned
    // reference stays valid for later calls.
    it = cache.emplace(face, Render(name, {}).convertToFormat(QImage::Format_RGB32)).first;
  }
  return it->second;
}

QPixmap ArtworkPixmap(const QString& name, QSize size, qreal devicePixelRatio) {
  // Example: 12 x 12 at dpr 2 renders 24 x 24 pixels. Setting the ratio on the image makes the
  // pixmap draw at 12 x 12 logical.
  QImage image = Render(name, (QSizeF(size) * devicePixelRatio).toSize());
  image.setDevicePixelRatio(devicePixelRatio);
  return QPixmap::fromImage(image);
}

}  // namespace velliro
