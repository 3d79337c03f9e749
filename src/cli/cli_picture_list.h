// Turning the PICTURE arguments into list entries, the way the window adds files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layout/core/image_entry.h"

namespace velliro {

struct PictureListOptions {
  bool keep_order = false;  // keep the order of the arguments instead of sorting by path
  int rotate = 0;           // the angle of every entry
  // One line per file that is skipped because its name is not that of a picture.
  std::function<void(const std::string& message)> warning;
};

// A file gives one entry per frame, FILE::N frame N only, a folder its pictures (not those
// of subfolders). Without keep_order all names are sorted by path as SortFileList sorts
// them (arguments naming the same file keep their order among themselves); with it the
// arguments keep
// their order and each folder's pictures are sorted among themselves.
// A file whose frames cannot be counted gives one entry, so that the conversion reports it
// and keeps its cell. Throws UsageError for an argument that names nothing, or a frame the
// file does not have.
std::vector<ImageEntry> BuildPictureList(const std::vector<std::string>& pictures,
                                         const PictureListOptions& options);

}  // namespace velliro
