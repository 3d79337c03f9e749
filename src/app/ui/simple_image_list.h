// A plain list of pictures shown as names in ThumbView; it holds the entries the
// convert command and the page-size fields read until the thumbnail grid replaces it.
#pragma once

#include <QStringList>
#include <vector>

#include "layout/ui/image_list_access.h"

class QListWidget;

namespace velliro {

class SimpleImageList : public ImageListAccess {
 public:
  explicit SimpleImageList(QListWidget* view);

  int Count() const override;
  ImageEntry Entry(int index) const override;
  PageSize FullPixelSize(int index) override;
  ImageEntryVector Snapshot() const override;

  void AddEntry(const ImageEntry& entry);
  // Every frame of every picture file becomes an entry; other files are skipped.
  // Returns the number of entries added.
  int AddFiles(const QStringList& files);
  void Clear();

 private:
  QListWidget* view_;
  std::vector<ImageEntry> entries_;
};

}  // namespace velliro
