// Drawing the first page of the layout preview.
#pragma once

#include <QImage>

#include "preview/preview_grid.h"
#include "preview/preview_picture_cache.h"

namespace velliro {

// A white page of the grid's reduced size with every placed picture turned by its angle
// and resampled (Lanczos-3) into its box, and the page number "1" when numbered.
QImage DrawPreviewPage(const PreviewGrid& grid, PreviewPictureCache& pictures, int width,
                       int height, bool numbered);

}  // namespace velliro
