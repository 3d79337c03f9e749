// The pictures the layout preview has shown, read once per window at reduced size.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "imaging/picture_bitmap.h"
#include "preview/preview_grid.h"

namespace velliro {

struct PreviewPicture {
  std::filesystem::path file;
  int frame = 0;
  PreviewPictureSize size;  // the full stored size, not the reduced one
  TPictureBitmap bitmap;    // empty when the picture could not be read
  // The last turned and resampled copy, so a redraw with the same boxes reuses it.
  int fitted_angle = 0;
  TPictureBitmap fitted;
};

class PreviewPictureCache {
 public:
  using Key = std::pair<std::filesystem::path, int>;  // file, frame

  // The index of the picture for file and frame, reading it (no smaller than about
  // 500 x 500 pixels) the first time. A missing or unreadable picture is kept as an
  // empty one of size 0 x 0 and not read again.
  int GetPreviewPicture(const std::filesystem::path& file, int frame);
  // Reads the pictures not cached yet side by side, so a page of large pictures opens
  // in the time of a few.
  void Prefetch(const std::vector<Key>& keys);

  const PreviewPicture& At(int index) const {
    return pictures_.at(static_cast<std::size_t>(index));
  }
  int Count() const { return static_cast<int>(pictures_.size()); }
  void Clear() { pictures_.clear(); }

  // Picture `index` turned by angle and resampled to width x height (kept for reuse).
  const TPictureBitmap& Fitted(int index, int angle, int width, int height);

 private:
  int Find(const std::filesystem::path& file, int frame) const;

  std::vector<PreviewPicture> pictures_;
};

}  // namespace velliro
