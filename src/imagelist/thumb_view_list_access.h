// The thumbnail list as the page-setting controls and the convert command read it.
#pragma once

#include "layout/ui/image_list_access.h"

namespace velliro {

class TThumbView;

class ThumbViewListAccess : public ImageListAccess {
 public:
  explicit ThumbViewListAccess(TThumbView& view) : view_(view) {}

  int Count() const override;
  ImageEntry Entry(int index) const override;
  // Known from the thumbnail once it is made; otherwise read from the file's header now
  // and kept, which is much cheaper than making the thumbnail first.
  PageSize FullPixelSize(int index) override;
  ImageEntryVector Snapshot() const override;
  void MarkUnreadable(const ImageEntry& entry, const std::string& reason) override;

  // Appends one entry as it stands (a frame above 0 is taken as one of a multi-frame
  // file); a size above 0 is recorded as the picture's full size. Each call is one step
  // of the history; many at once belong between BeginChange and EndChange of the model.
  void AddEntry(const ImageEntry& entry);

 private:
  TThumbView& view_;
};

}  // namespace velliro
