// Laying out the layout preview's first page: the steps before anything is drawn.
#pragma once

#include "preview/layout_preview_request.h"
#include "preview/preview_grid.h"
#include "preview/preview_picture_cache.h"

namespace velliro {

// Builds the grid, places the request's pictures (read through the cache) cell by cell
// and aligns the block to the request's position.
void LayOutPreviewPage(PreviewGrid& grid, PreviewPictureCache& pictures,
                       const LayoutPreviewRequest& request);

}  // namespace velliro
