/*
 * Keeps entries_ and the rows of the QListWidget in step. AddEntry appends to both and Clear
 * empties both, so entry i is shown in row i. FullPixelSize reads a picture's size on first
 * request and stores it in the entry.
 */
#include "app/ui/simple_image_list.h"

#include <QFileInfo>
#include <QListWidget>

#include "imaging/format_table.h"
#include "imaging/picture_reader.h"

namespace velliro {

SimpleImageList::SimpleImageList(QListWidget* view) : view_(view) {}

int SimpleImageList::Count() const { return static_cast<int>(entries_.size()); }

ImageEntry SimpleImageList::Entry(int index) const {
  // Out-of-range indexes give a default entry instead of failing.
  if (index < 0 || index >= Count()) return {};
  return entries_[static_cast<std::size_t>(index)];
}

PageSize SimpleImageList::FullPixelSize(int index) {
  if (index < 0 || index >= Count()) return {};
  ImageEntry& e = entries_[static_cast<std::size_t>(index)];
  // A zero width or height means the size is not read yet. After a failed read it stays zero, so
  // the next call tries again.
  if (e.width <= 0 || e.height <= 0) {
    try {
      const TPictureSize size = ReadPictureSize(e.file, e.frame);
      e.width = size.width;
      e.height = size.height;
    } catch (const std::exception&) {
      return {};  // an unreadable picture has no size; the conversion leaves its cell empty
    }
  }
  return {e.width, e.height};
}

ImageEntryVector SimpleImageList::Snapshot() const { return ImageEntryVector(entries_); }

void SimpleImageList::AddEntry(const ImageEntry& entry) {
  entries_.push_back(entry);
  const QFileInfo info(QString::fromStdU16String(entry.file.u16string()));
  QString caption = info.fileName();
  // Frames are shown counting from one: frame 2 of a.tif reads "a.tif  [3]", and frame 0 has no
  // suffix.
  if (entry.frame > 0) caption += QStringLiteral("  [%1]").arg(entry.frame + 1);
  auto* item = new QListWidgetItem(caption, view_);
  item->setToolTip(info.filePath());
}

int SimpleImageList::AddFiles(const QStringList& files) {
  int added = 0;
  for (const QString& name : files) {
    const std::filesystem::path file = name.toStdU16String();
    if (!IsPictureFile(file)) continue;
    // A file reporting zero frames adds nothing, yet is not counted as skipped.
    const int frames = FrameCount(file);
    for (int frame = 0; frame < frames; ++frame) {
      AddEntry(ImageEntry{file, frame, 0, 0, 0});
      ++added;
    }
  }
  return added;
}

void SimpleImageList::Clear() {
  entries_.clear();
  view_->clear();
}

}  // namespace velliro
