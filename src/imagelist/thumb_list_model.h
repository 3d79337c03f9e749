// The entries of the thumbnail list, their selection and the history of list changes,
// without any drawing. The view shows this model; the list operations and the readers
// work on it directly.
#pragma once

#include <QHash>
#include <QObject>
#include <QUndoStack>
#include <memory>
#include <string>
#include <vector>

#include "imagelist/thumbnail_maker.h"
#include "layout/core/image_entry.h"

namespace velliro {

// One entry of the list: one frame of a picture file and its turn. Texts shown for it
// (caption, bottom text, tag) are computed from these; see entry_slots.h.
struct ListEntry {
  std::string path;  // UTF-8
  int frame = 0;     // from 0
  int frames = 1;    // frames the file held when added; above 1 the caption numbers the frame
  int angle = 0;     // 0, 90, 180 or 270, counter-clockwise
  friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// Entries never change once made, so lists kept for Undo share them.
using ListEntryRef = std::shared_ptr<const ListEntry>;
using ListEntries = std::vector<ListEntryRef>;

struct PixelSize {
  int width = 0;
  int height = 0;
};

class ThumbListModel : public QObject, public ImageEntryReader {
  Q_OBJECT

 public:
  // Steps Undo can go back; each keeps only pointers to the shared entries.
  static constexpr int kUndoSteps = 100;

  explicit ThumbListModel(QObject* parent = nullptr);
  ~ThumbListModel() override;

  int Count() const override { return static_cast<int>(entries_->size()); }
  // The ImageEntry of entry i; past the end the empty entry that ends the list.
  ImageEntry Entry(int index) const override;
  // A copy of every entry, for work that must not see later edits (a conversion).
  ImageEntryVector Snapshot() const;
  // The entries as they stand; cheap to keep, never changes afterwards.
  std::shared_ptr<const ListEntries> Entries() const { return entries_; }

  const ListEntry& At(int index) const { return *(*entries_)[static_cast<std::size_t>(index)]; }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }
  ThumbKey KeyOf(int index) const;

  // Texts computed from the entry. Bad indices read as empty texts and tag -1.
  std::string BottomText(int index) const;
  std::string InfoText(int index) const;
  std::string Caption(int index) const;
  int Tag(int index) const;

  // Full upright pixel size of a picture, recorded when its thumbnail was made; 0 x 0
  // until then.
  PixelSize FullSize(int index) const;
  void RecordFullSize(const ThumbKey& key, PixelSize size);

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

  // The list operations. Each is one step of the history and ends with listChanged(),
  // unless it left the list as it was; inside BeginChange/EndChange they all make one.
  void Append(ListEntry entry);
  void Append(std::vector<ListEntry> entries);
  void DeleteSelected();
  void Clear();
  // Moves the selected entries, in ascending index order, as one block to stand just
  // before the entry that was at target (at the end when target is the count). They
  // stay selected and the first of them becomes current.
  void MoveSelected(int target);
  // Reorders by bottom text (see CompareBottomTexts); clears the selection.
  void SortByBottomText(bool ascending);
  // Turns the given entries by delta degrees (+90 counter-clockwise, -90 clockwise).
  void Turn(const std::vector<int>& indices, int delta);

  // Everything between these (they nest) is one step, announced once at the end. The
  // selection the step leaves is the one at EndChange.
  void BeginChange();
  void EndChange();
  bool Changing() const { return change_depth_ > 0; }

  // Step back or forward, restoring the entries and their selection; nothing while a
  // change is open. True when a step was taken.
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.canUndo(); }
  bool CanRedo() const { return history_.canRedo(); }
  QUndoStack& History() { return history_; }

 signals:
  // The entries changed: added, removed, reordered, turned, or a step undone or redone.
  void listChanged();

 private:
  friend class ListStep;
  struct Shot {
    std::shared_ptr<const ListEntries> entries;
    std::vector<int> selection;
    int current = -1;
  };
  Shot TakeShot() const;
  void Restore(const Shot& shot);
  // The entries for writing; copied first when a kept step still shares them.
  ListEntries& Edit();
  void ResetSelectionFlags();

  std::shared_ptr<ListEntries> entries_;
  std::vector<int> selection_;
  std::vector<char> selected_;  // per entry, for quick tests on long lists
  int current_ = -1;
  bool batch_ = false;
  int change_depth_ = 0;
  Shot before_;  // the list when the open change began
  QHash<ThumbKey, PixelSize> full_sizes_;
  QUndoStack history_;
};

}  // namespace velliro
