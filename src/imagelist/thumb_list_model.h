// The entries of the thumbnail list and its selection, without any drawing. The view
// shows this model; the list operations and the readers work on it directly.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "layout/core/image_entry.h"

namespace velliro {

// One entry of the view: the slots an ImageEntry is kept in. Texts are UTF-8.
struct ThumbEntry {
  std::string load_name;  // "file::N": the thumbnail is made from frame N of file
  std::string bottom;     // file name part and the four-digit frame index
  std::string info;       // the full path
  std::string top;
  int tag = 0;            // frame ordinal * 1000 + angle
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

class ThumbListModel : public ImageEntryReader {
 public:
  int Count() const override { return static_cast<int>(entries_.size()); }
  // The ImageEntry of entry i; past the end the empty entry that ends the list.
  ImageEntry Entry(int index) const override;
  // A copy of every entry, for work that must not see later edits (a conversion).
  ImageEntryVector Snapshot() const;

  int Append();
  const ThumbEntry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }

  void SetLoadName(int index, std::string text);
  void SetBottomText(int index, std::string text);
  void SetInfoText(int index, std::string text);
  void SetTag(int index, int tag);
  // Bad indices read as empty texts and tag -1.
  std::string LoadName(int index) const;
  std::string BottomText(int index) const;
  std::string InfoText(int index) const;
  int Tag(int index) const;

  // Full upright pixel size of the picture a load name names, recorded when its
  // thumbnail was made; 0 x 0 until then.
  PixelSize FullSize(int index) const;
  void RecordFullSize(const std::string& load_name, PixelSize size);

  // Selection, kept in the order entries were selected. The current entry is always
  // one of the selected ones (or -1).
  int SelectedCount() const { return static_cast<int>(selection_.size()); }
  int SelectedEntry(int k) const { return selection_[static_cast<std::size_t>(k)]; }
  const std::vector<int>& Selection() const { return selection_; }
  bool IsSelected(int index) const;
  int Current() const { return current_; }

  void DeselectAll();
  // Clears the selection; Select then appends in call order until EndSelectionBatch,
  // which makes the last selected entry the current one.
  void BeginSelectionBatch();
  void Select(int index);
  void EndSelectionBatch();
  bool InSelectionBatch() const { return batch_; }
  void SelectAll();

  void DeleteSelected();
  void Clear();
  // Moves the selected entries, in ascending index order, as one block to stand just
  // before the entry that was at target (at the end when target is the count). They
  // stay selected and the first of them becomes current.
  void MoveSelected(int target);
  // Reorders by bottom text (see CompareBottomTexts); clears the selection.
  void SortByBottomText(bool ascending);

 private:
  void ResetSelectionFlags();

  std::vector<ThumbEntry> entries_;
  std::vector<int> selection_;
  std::vector<char> selected_;  // per entry, for quick tests on long lists
  int current_ = -1;
  bool batch_ = false;
  std::unordered_map<std::string, PixelSize> full_sizes_;
};

}  // namespace velliro
