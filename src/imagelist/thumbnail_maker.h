// Making the small picture of one list entry. Safe to call from worker threads.
#pragma once

#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <string>

#include "imaging/picture_bitmap.h"

namespace velliro {

// Which picture a thumbnail shows: frame `frame` of the file at the UTF-8 path.
struct ThumbKey {
  std::string path;
  int frame = 0;
  friend bool operator==(const ThumbKey&, const ThumbKey&) = default;
};

inline size_t qHash(const ThumbKey& key, size_t seed = 0) {
  return qHashMulti(seed, QByteArrayView(key.path.data(), static_cast<qsizetype>(key.path.size())),
                    key.frame);
}

struct Thumbnail {
  QImage image;     // null when the file could not be read
  QSize full_size;  // the frame's full upright size
  QString error;    // the reader's reason when image is null
};

// The frame the key names, upright, no larger than the given box (smaller pictures keep
// their size). Never throws.
Thumbnail MakeThumbnail(const ThumbKey& key, QSize box);

// A copy of a picture-layer bitmap as a QImage (alpha kept).
QImage ToQImage(const TPictureBitmap& bitmap);

}  // namespace velliro
