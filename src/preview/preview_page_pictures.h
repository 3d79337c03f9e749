// The pixels of the layout preview's pictures: each placed picture turned by its angle
// and resampled to its box on the reduced page.
#pragma once

#include <vector>

#include "imaging/picture_bitmap.h"
#include "preview/preview_grid.h"
#include "preview/preview_picture_cache.h"

namespace velliro {

struct PreviewPagePicture {
  int x = 0;  // left and top edge on the reduced page
  int y = 0;
  const TPictureBitmap* bitmap = nullptr;  // exactly the placed size; owned by the cache
};

// In row order, then column order; cells without a readable picture give nothing. The
// bitmaps stay valid until the cache is next used.
std::vector<PreviewPagePicture> PreviewPagePictures(const PreviewGrid& grid,
                                                    PreviewPictureCache& pictures);

}  // namespace velliro
