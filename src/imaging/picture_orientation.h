// Exact pixel moves for the eight EXIF orientations (turns and mirror images).
#pragma once

#include "imaging/picture_bitmap.h"

namespace velliro {

// Returns the bitmap as it looks upright when stored with EXIF orientation 1..8:
// 2 mirrored left-right, 3 turned 180, 4 mirrored top-bottom, 5 transposed,
// 6 turned 90 clockwise, 7 transverse, 8 turned 90 counter-clockwise.
// Keeps the pixel format and turns the alpha along. Other values return a copy.
TPictureBitmap OrientPicture(const TPictureBitmap& stored, int orientation);

}  // namespace velliro
