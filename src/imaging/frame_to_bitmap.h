#pragma once

#include "imaging/decoded_frame.h"
#include "imaging/picture_bitmap.h"

namespace velliro {

// pf1g when a lossless frame holds nothing but pure black and pure white (a 1-bit source
// decodes to exactly that), pf24RGB otherwise. Stored orientation is kept.
TPictureBitmap BitmapFromFrame(const TDecodedFrame& frame);

}  // namespace velliro
