#include "imaging/picture_transform.h"

namespace velliro {

TPictureBitmap RotatePicture(const TPictureBitmap& bitmap, int) { return bitmap; }
TPictureBitmap ResamplePicture(const TPictureBitmap& bitmap, int, int) { return bitmap; }
void RemoveAlphaOntoWhite(TPictureBitmap& bitmap) { bitmap.RemoveAlpha(); }

}  // namespace velliro
