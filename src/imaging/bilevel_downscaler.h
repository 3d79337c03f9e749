// Shrinking bilevel pictures by exact area coverage, on the packed bits.
#pragma once

#include "imaging/picture_bitmap.h"

namespace velliro {

// Shrinks a pf1g picture without alpha to exactly width x height (neither larger than
// the source): each new pixel is white when at least half of the source area it covers
// is white. Far cheaper than a grey Lanczos pass plus threshold, which a scan of text
// does not need. Throws std::invalid_argument for other pictures or sizes.
TPictureBitmap DownscaleBilevel(const TPictureBitmap& bitmap, int width, int height);

}  // namespace velliro
