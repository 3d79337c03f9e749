// A picture bitmap as a QImage for drawing.
#pragma once

#include <QImage>

#include "imaging/picture_bitmap.h"

namespace velliro {

// pf24RGB becomes RGB888 (ARGB32 with its alpha), pf1g a mono image with 1 = white.
QImage BitmapToImage(const TPictureBitmap& bitmap);

}  // namespace velliro
