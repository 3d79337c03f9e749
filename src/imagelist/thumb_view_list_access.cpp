/*
 * Lets code that works in ImageEntry values read and fill the thumbnail view's list. Counts,
 * entries and snapshots come straight from the model, and added entries are turned into ListEntry
 * values. Full pixel sizes come from the model's record, or from reading the file once and
 * recording the result. Read failures are marked in the loader for each matching entry.
 */
#include "imagelist/thumb_view_list_access.h"

#include <exception>

#include "imagelist/entry_slots.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumbnail_loader.h"
#include "imagelist/utf8_path.h"
#include "imaging/picture_reader.h"

namespace velliro {

int ThumbViewListAccess::Count() const { return view_.Model().Count(); }

ImageEntry ThumbViewListAccess::Entry(int index) const { return view_.Model().Entry(index); }

PageSize ThumbViewListAccess::FullPixelSize(int index) {
  ThumbListModel& model = view_.Model();
  if (!model.IsValid(index)) return {};
  // A thumbnail made earlier may already have recorded the size.
  PixelSize size = model.FullSize(index);
  if (size.width <= 0 || size.height <= 0) {
    const ImageEntry entry = model.Entry(index);
    try {
      const TPictureSize read = ReadPictureSize(entry.file, entry.frame);
      size = PixelSize{read.width, read.height};
      // Recorded, so later calls skip reading the file.
      model.RecordFullSize(model.KeyOf(index), size);
    } catch (const std::exception&) {
      return {};  // unreadable: no page size from it
    }
  }
  return {size.width, size.height};
}

void ThumbViewListAccess::AddEntry(const ImageEntry& entry) {
  ThumbListModel& model = view_.Model();
  // A frame past the first gives frames of frame + 1, e.g. frame 2 gives 3; frame 0 gives 1.
  ListEntry made = MakeListEntry(Utf8FromPath(entry.file), entry.frame,
                                 entry.frame > 0 ? entry.frame + 1 : 1, entry.angle);
  // A known size is recorded before the append, so FullPixelSize needs no file read for this
  // entry.
  if (entry.width > 0 && entry.height > 0) {
    model.RecordFullSize(ThumbKey{made.path, made.frame}, {entry.width, entry.height});
  }
  model.Append(std::move(made));
}

void ThumbViewListAccess::MarkUnreadable(const ImageEntry& entry, const std::string& reason) {
  const ThumbListModel& model = view_.Model();
  const QString why = QString::fromStdString(reason);
  // Every entry with the same file and frame is marked, duplicates included.
  for (int i = 0; i < model.Count(); ++i) {
    const ImageEntry e = model.Entry(i);
    if (e.frame == entry.frame && e.file == entry.file) {
      view_.Loader().MarkUnreadable(model.KeyOf(i), why);
    }
  }
  view_.Repaint();
}

ImageEntryVector ThumbViewListAccess::Snapshot() const { return view_.Model().Snapshot(); }

}  // namespace velliro
