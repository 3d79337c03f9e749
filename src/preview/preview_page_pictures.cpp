/*
 * Collects each placed cell that holds a readable picture with a positive placed height, paired
 * with the cache's copy turned and resampled to the placed box.
 */
#include "preview/preview_page_pictures.h"

namespace velliro {

std::vector<PreviewPagePicture> PreviewPagePictures(const PreviewGrid& grid,
                                                    PreviewPictureCache& pictures) {
  std::vector<PreviewPagePicture> placed;
  for (const auto& [k, cell] : grid.layout.PlacedCells()) {
    const PreviewCell& info = grid.cells.at(static_cast<std::size_t>(k));
    // Skips empty cells and cells the grid left with no height.
    if (info.picture < 0 || cell->placed_height <= 0) continue;
    // Missing or unreadable pictures are cached with an empty bitmap and give nothing.
    if (pictures.At(info.picture).bitmap.IsEmpty()) continue;
    const TPictureBitmap& fitted =
        pictures.Fitted(info.picture, info.angle, cell->placed_width, cell->placed_height);
    placed.push_back({cell->placed_x, cell->placed_y, &fitted});
  }
  return placed;
}

}  // namespace velliro
