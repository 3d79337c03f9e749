// What a decoder hands over for one frame: the bitmap as stored, plus what is still to do.
#pragma once

#include "imaging/picture_bitmap.h"

namespace velliro {

struct TDecodedFrame {
  TPictureBitmap bitmap;  // as stored in the file, before the orientation is applied
  int orientation = 1;    // EXIF value still to apply; 1 = upright
  int full_width = 0;     // stored size before any shrink-on-load
  int full_height = 0;
};

// Pictures larger than this many pixels after shrink-on-load are refused, so a forged
// header cannot make us allocate gigabytes. It still admits 100-megapixel cameras and
// 600 dpi A3 scans.
inline constexpr long long kMaxDecodedPixels = 1LL << 27;

// A picture over kMaxDecodedPixels is not refused when it can be read row by row: it is
// reduced while it streams in, to the size asked but to no more than this many pixels,
// which holds its bitmap near 200 MB.
inline constexpr long long kMaxStreamedPixels = 1LL << 26;

}  // namespace velliro
