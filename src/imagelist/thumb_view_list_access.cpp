#include "imagelist/thumb_view_list_access.h"

#include <exception>

#include "imagelist/thumb_view.h"
#include "imaging/picture_reader.h"

namespace velliro {

int ThumbViewListAccess::Count() const { return view_.Model().Count(); }

ImageEntry ThumbViewListAccess::Entry(int index) const { return view_.Model().Entry(index); }

PageSize ThumbViewListAccess::FullPixelSize(int index) {
  ThumbListModel& model = view_.Model();
  if (!model.IsValid(index)) return {};
  PixelSize size = model.FullSize(index);
  if (size.width <= 0 || size.height <= 0) {
    const ImageEntry entry = model.Entry(index);
    try {
      const TPictureSize read = ReadPictureSize(entry.file, entry.frame);
      size = PixelSize{read.width, read.height};
      model.RecordFullSize(model.LoadName(index), size);
    } catch (const std::exception&) {
      return {};  // unreadable: no page size from it
    }
  }
  return {size.width, size.height};
}

ImageEntryVector ThumbViewListAccess::Snapshot() const { return view_.Model().Snapshot(); }

}  // namespace velliro
