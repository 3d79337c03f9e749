/*
 * Lays out the preview in a fixed order: build the empty grid, read every picture the page needs
 * at once through Prefetch, then place the pictures one by one and align. Only the first min(rows
 * x columns, entries) entries take part, in list order.
 */
#include "preview/preview_layout.h"

#include <vector>

namespace velliro {

void LayOutPreviewPage(PreviewGrid& grid, PreviewPictureCache& pictures,
                       const LayoutPreviewRequest& r) {
  BuildPreviewGrid(grid, r.width, r.height, r.columns, r.rows, r.margin10);
  const int cells = r.rows * r.columns;
  std::vector<PreviewPictureCache::Key> keys;
  for (int k = 0; k < cells && k < static_cast<int>(r.entries.size()); ++k) {
    const ImageEntry& entry = r.entries[static_cast<std::size_t>(k)];
    keys.emplace_back(entry.file, entry.frame);
  }
  // Read side by side first, so each lookup below finds its picture already cached.
  pictures.Prefetch(keys);
  for (int k = 0; k < cells && k < static_cast<int>(r.entries.size()); ++k) {
    const ImageEntry& entry = r.entries[static_cast<std::size_t>(k)];
    const int picture = pictures.GetPreviewPicture(entry.file, entry.frame);
    // An unreadable picture still has an index, and its 0 x 0 size is placed like any other.
    PlacePreviewPicture(grid, picture, pictures.At(picture).size, k, entry.angle);
  }
  AlignPreviewGrid(grid, r.position);
}

}  // namespace velliro
