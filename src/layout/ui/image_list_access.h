// What the page-setting controls and the convert command need from the image list.
#pragma once

#include <string>

#include "layout/core/image_entry.h"
#include "layout/core/page_geometry.h"

namespace velliro {

class ImageListAccess : public ImageEntryReader {
 public:
  // The picture's full upright pixel size; read from the file when the list has not
  // recorded it yet. 0 x 0 for a picture that cannot be read or an index past the end.
  virtual PageSize FullPixelSize(int index) = 0;
  // Every entry with the sizes known so far, for a run on another thread.
  virtual ImageEntryVector Snapshot() const = 0;
  // Marks the entries of a picture a run could not read, with the reader's reason.
  virtual void MarkUnreadable(const ImageEntry& /*entry*/, const std::string& /*reason*/) {}
};

}  // namespace velliro
