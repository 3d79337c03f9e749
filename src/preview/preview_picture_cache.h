// The pictures the layout preview has shown, read once per window at reduced size.
#pragma once

#include <filesystem>
#include <vector>

#include "imaging/picture_bitmap.h"
#include "preview/preview_grid.h"

namespace velliro {

struct PreviewPicture {
  std::filesystem::path file;
  int frame = 0;
  PreviewPictureSize size;  // the full stored size, not the reduced one
  TPictureBitmap bitmap;    // empty when the picture could not be read
};

class PreviewPictureCache {
 public:
  // The index of the picture for file and frame, reading it (no smaller than about
  // 500 x 500 pixels) the first time. A missing or unreadable picture is kept as an
  // empty one of size 0 x 0 and not read again.
  int GetPreviewPicture(const std::filesystem::path& file, int frame);

  const PreviewPicture& At(int index) const { return pictures_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(pictures_.size()); }
  void Clear() { pictures_.clear(); }

 private:
  std::vector<PreviewPicture> pictures_;
};

}  // namespace velliro
