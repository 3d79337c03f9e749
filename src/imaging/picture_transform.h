// Turning, resampling and flattening bitmaps. All are safe to run on several threads.
#pragma once

#include "imaging/picture_bitmap.h"

namespace velliro {

// Turns by 0, 90, 180 or 270 degrees counter-clockwise; the alpha turns with it and pf1g
// stays pf1g. Any other angle throws std::invalid_argument.
TPictureBitmap RotatePicture(const TPictureBitmap& bitmap, int angle_ccw);

// Lanczos-3 resampling to exactly width x height, alpha included; pf1g stays pf1g.
TPictureBitmap ResamplePicture(const TPictureBitmap& bitmap, int width, int height);

// Blends the picture onto white and drops its alpha.
void RemoveAlphaOntoWhite(TPictureBitmap& bitmap);

}  // namespace velliro
