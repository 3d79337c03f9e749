// The program's artwork, kept as SVG resources and drawn at the size needed.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace velliro {

enum class Face {
  Chinese,  // main window, Chinese texts
  Other,    // main window, every other language
  Frame,    // the preview windows
};

// Drawn once, at its own pixel size (the skin works in pixels).
const QImage& FaceImage(Face face);

// A picture from the artwork at logical size, sharp on screens with dpr > 1.
QPixmap ArtworkPixmap(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

}  // namespace velliro
