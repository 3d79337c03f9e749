#include "preview/preview_page_pictures.h"

#include "imaging/picture_transform.h"

namespace velliro {

std::vector<PreviewPagePicture> PreviewPagePictures(const PreviewGrid& grid,
                                                    const PreviewPictureCache& pictures) {
  std::vector<PreviewPagePicture> placed;
  for (const auto& [k, cell] : grid.layout.PlacedCells()) {
    const PreviewCell& info = grid.cells.at(static_cast<std::size_t>(k));
    if (info.picture < 0 || cell->placed_height <= 0) continue;
    const TPictureBitmap& source = pictures.At(info.picture).bitmap;
    if (source.IsEmpty()) continue;
    TPictureBitmap fitted;
    if (info.angle != 0) {
      fitted = ResamplePicture(RotatePicture(source, info.angle), cell->placed_width,
                               cell->placed_height);
    } else {
      fitted = ResamplePicture(source, cell->placed_width, cell->placed_height);
    }
    placed.push_back({cell->placed_x, cell->placed_y, std::move(fitted)});
  }
  return placed;
}

}  // namespace velliro
