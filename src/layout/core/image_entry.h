// One picture of the image list (one frame of one file) and the way readers take entries.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace velliro {

struct ImageEntry {
  std::filesystem::path file;  // empty past the end of the list
  int frame = 0;               // frame index in the file, from 0
  int angle = 0;               // 0, 90, 180 or 270, counter-clockwise
  // Upright pixel size (after the EXIF orientation, before angle); 0 x 0 when unknown,
  // then the conversion reads it from the file when it needs it.
  int width = 0;
  int height = 0;
};

// What the conversion, the previews and the page-size fields read from the image list.
class ImageEntryReader {
 public:
  virtual ~ImageEntryReader() = default;
  virtual int Count() const = 0;
  // Entry i; for i outside 0..Count()-1 the empty entry (no file, frame 0, angle 0).
  virtual ImageEntry Entry(int index) const = 0;
};

// A plain snapshot of entries, e.g. for the command line or a run on a worker thread.
class ImageEntryVector : public ImageEntryReader {
 public:
  ImageEntryVector() = default;
  explicit ImageEntryVector(std::vector<ImageEntry> entries) : entries_(std::move(entries)) {}

  int Count() const override { return static_cast<int>(entries_.size()); }
  ImageEntry Entry(int index) const override {
    if (index < 0 || index >= Count()) return {};
    return entries_[static_cast<std::size_t>(index)];
  }
  void Add(ImageEntry entry) { entries_.push_back(std::move(entry)); }
  std::vector<ImageEntry>& Entries() { return entries_; }
  const std::vector<ImageEntry>& Entries() const { return entries_; }

 private:
  std::vector<ImageEntry> entries_;
};

}  // namespace velliro
