// Making the small picture of one list entry. Safe to call from worker threads.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "imaging/picture_bitmap.h"

namespace velliro {

struct Thumbnail {
  QImage image;    // null when the file could not be read
  QSize full_size; // the frame's full upright size
  QString error;   // the reader's reason when image is null
};

// The frame named by a load name ("file::N"), upright, no larger than the given box
// (smaller pictures keep their size). Never throws.
Thumbnail MakeThumbnail(const QString& load_name, QSize box);

// A copy of a picture-layer bitmap as a QImage (alpha kept).
QImage ToQImage(const TPictureBitmap& bitmap);

}  // namespace velliro
