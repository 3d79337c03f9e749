/*
 * Holds the list as a shared vector of shared, unchanging entries, with a flag per entry for
 * selection, the selection in the order it was made and a current index. Every operation that
 * changes the list runs between BeginChange and EndChange: the outermost BeginChange takes a Shot
 * of the entries pointer, the selection and the current index, and EndChange pushes a ListStep
 * with the before and after shots and emits listChanged, but only when the entries differ. Since
 * shots share the entries vector, Edit copies it before any write while a shot still holds it.
 * Undo and redo restore a shot and emit listChanged too. Full sizes are kept by key outside the
 * shots, so undo does not touch them.
 */
#include "imagelist/thumb_list_model.h"

#include <QUndoCommand>
#include <algorithm>

#include "imagelist/entry_slots.h"
#include "imagelist/utf8_path.h"

namespace velliro {

// One list operation: the list and selection before and after it.
class ListStep : public QUndoCommand {
 public:
  // The step keeps a reference to the model, so the model must outlive the undo history that holds
  // the step.
  ListStep(ThumbListModel& model, ThumbListModel::Shot before, ThumbListModel::Shot after)
      : model_(model), before_(std::move(before)), after_(std::move(after)) {}

  void undo() override { model_.Restore(before_); }
  // QUndoStack::push calls redo at once; done_ turns that first call into a no-op, because the
  // model already holds the after state.
  void redo() override {
    // Pushed after the operation was done: the first redo has nothing to do.
    if (done_) {
      done_ = false;
      return;
    }
    model_.Restore(after_);
  }

 private:
  ThumbListModel& model_;
  ThumbListModel::Shot before_;
  ThumbListModel::Shot after_;
  bool done_ = true;
};

ThumbListModel::ThumbListModel(QObject* parent)
    : QObject(parent), entries_(std::make_shared<ListEntries>()) {
  // Beyond this many steps the oldest are dropped and can no longer be undone.
  history_.setUndoLimit(kUndoSteps);
}

ThumbListModel::~ThumbListModel() = default;

ImageEntry ThumbListModel::Entry(int index) const {
  // An invalid index gives a default entry instead of failing.
  if (!IsValid(index)) return {};
  const ListEntry& e = At(index);
  ImageEntry entry;
  entry.file = PathFromUtf8(e.path);
  entry.frame = e.frame;
  entry.angle = e.angle;
  const PixelSize size = FullSize(index);
  entry.width = size.width;
  entry.height = size.height;
  return entry;
}

ImageEntryVector ThumbListModel::Snapshot() const {
  ImageEntryVector copy;
  copy.Entries().reserve(entries_->size());
  // Copies through Entry, so each copy also carries its recorded full size.
  for (int i = 0; i < Count(); ++i) copy.Add(Entry(i));
  return copy;
}

ThumbKey ThumbListModel::KeyOf(int index) const {
  if (!IsValid(index)) return {};
  return ThumbKey{At(index).path, At(index).frame};
}

std::string ThumbListModel::BottomText(int index) const {
  return IsValid(index) ? BottomTextOf(At(index)) : std::string();
}
std::string ThumbListModel::InfoText(int index) const {
  return IsValid(index) ? At(index).path : std::string();
}
std::string ThumbListModel::Caption(int index) const {
  return IsValid(index) ? CaptionOf(At(index)) : std::string();
}
int ThumbListModel::Tag(int index) const { return IsValid(index) ? TagOf(At(index)) : -1; }

PixelSize ThumbListModel::FullSize(int index) const {
  if (!IsValid(index)) return {};
  // Looked up by path and frame; an entry with no recorded size gets a default PixelSize.
  return full_sizes_.value(KeyOf(index));
}

void ThumbListModel::RecordFullSize(const ThumbKey& key, PixelSize size) {
  // A second record for the same key replaces the first. Because sizes are kept by key, they
  // survive moves and undo; only Clear drops them.
  full_sizes_.insert(key, size);
}

bool ThumbListModel::IsSelected(int index) const {
  // selected_ must always be as long as the entries; every operation here resizes it along with
  // the list.
  return IsValid(index) && selected_[static_cast<std::size_t>(index)] != 0;
}

void ThumbListModel::ResetSelectionFlags() { std::fill(selected_.begin(), selected_.end(), 0); }

void ThumbListModel::DeselectAll() {
  selection_.clear();
  ResetSelectionFlags();
  current_ = -1;
  // Deselecting also ends any open batch.
  batch_ = false;
}

void ThumbListModel::BeginSelectionBatch() {
  DeselectAll();
  batch_ = true;
}

// Outside a batch, a selection is replaced by the single index, and selecting the current entry
// again does nothing. Inside a batch, indices are added in order, repeats are skipped, and the
// current index waits for EndSelectionBatch.
void ThumbListModel::Select(int index) {
  if (!IsValid(index)) return;
  if (batch_) {
    if (IsSelected(index)) return;
    selection_.push_back(index);
    selected_[static_cast<std::size_t>(index)] = 1;
    return;
  }
  if (index == current_) return;
  DeselectAll();
  selection_.push_back(index);
  selected_[static_cast<std::size_t>(index)] = 1;
  current_ = index;
}

void ThumbListModel::EndSelectionBatch() {
  batch_ = false;
  // The last index added in the batch becomes current.
  current_ = selection_.empty() ? -1 : selection_.back();
}

void ThumbListModel::SelectAll() {
  // Selection in list order with the last entry current; an empty list leaves the selection empty
  // and current at -1.
  selection_.resize(entries_->size());
  for (int i = 0; i < Count(); ++i) selection_[static_cast<std::size_t>(i)] = i;
  std::fill(selected_.begin(), selected_.end(), 1);
  current_ = Count() - 1;
  batch_ = false;
}

ThumbListModel::Shot ThumbListModel::TakeShot() const {
  return Shot{entries_, selection_, current_};
}

void ThumbListModel::Restore(const Shot& shot) {
  // Shared with the step that keeps it; Edit copies before any later write.
  entries_ = std::const_pointer_cast<ListEntries>(shot.entries);
  // Indices that do not fit the restored list are dropped from the selection.
  selected_.assign(entries_->size(), 0);
  selection_.clear();
  for (int i : shot.selection) {
    if (!IsValid(i)) continue;
    selection_.push_back(i);
    selected_[static_cast<std::size_t>(i)] = 1;
  }
  // The old current index is kept only if it is still selected; otherwise the last selected entry
  // takes its place.
  current_ =
      IsSelected(shot.current) ? shot.current : (selection_.empty() ? -1 : selection_.back());
  batch_ = false;
  emit listChanged();
}

ListEntries& ThumbListModel::Edit() {
  // A use count above one means a shot or undo step shares the vector, so it is copied before the
  // write and the shot keeps its own.
  if (entries_.use_count() > 1) entries_ = std::make_shared<ListEntries>(*entries_);
  return *entries_;
}

void ThumbListModel::BeginChange() {
  // Nested changes count depth; only the outermost takes the before shot, so one step covers the
  // whole operation.
  if (change_depth_++ == 0) before_ = TakeShot();
}

void ThumbListModel::EndChange() {
  // An EndChange with no open change is ignored, and inner ones only lower the depth.
  if (change_depth_ == 0 || --change_depth_ > 0) return;
  Shot before = std::move(before_);
  before_ = Shot{};
  // Entries are shared, so comparing pointers tells whether anything moved or changed.
  if (entries_ == before.entries || *entries_ == *before.entries) return;
  history_.push(new ListStep(*this, std::move(before), TakeShot()));
  emit listChanged();
}

bool ThumbListModel::Undo() {
  // Refused while a change is open, so a step is never restored during a half-done operation.
  if (Changing() || !history_.canUndo()) return false;
  history_.undo();
  return true;
}

bool ThumbListModel::Redo() {
  if (Changing() || !history_.canRedo()) return false;
  history_.redo();
  return true;
}

void ThumbListModel::Append(ListEntry entry) {
  BeginChange();
  Edit().push_back(std::make_shared<const ListEntry>(std::move(entry)));
  // Keeps the flags as long as the grown list.
  selected_.push_back(0);
  EndChange();
}

void ThumbListModel::Append(std::vector<ListEntry> entries) {
  BeginChange();
  ListEntries& list = Edit();
  list.reserve(list.size() + entries.size());
  for (ListEntry& e : entries) list.push_back(std::make_shared<const ListEntry>(std::move(e)));
  selected_.resize(list.size(), 0);
  EndChange();
}

void ThumbListModel::DeleteSelected() {
  // With nothing selected no change is opened, so no step is recorded.
  if (selection_.empty()) return;
  BeginChange();
  ListEntries kept;
  kept.reserve(entries_->size() - selection_.size());
  for (int i = 0; i < Count(); ++i) {
    if (!IsSelected(i)) kept.push_back((*entries_)[static_cast<std::size_t>(i)]);
  }
  entries_ = std::make_shared<ListEntries>(std::move(kept));
  selected_.assign(entries_->size(), 0);
  // The flags were already reset for the shorter list, so DeselectAll only clears the selection
  // and the current index.
  DeselectAll();
  EndChange();
}

void ThumbListModel::Clear() {
  BeginChange();
  entries_ = std::make_shared<ListEntries>();
  selected_.clear();
  // Clearing also forgets every recorded full size, which undo does not bring back.
  full_sizes_.clear();
  DeselectAll();
  EndChange();
}

void ThumbListModel::MoveSelected(int target) {
  // target is a position in the list as it is now, from 0 to Count.
  if (selection_.empty() || target < 0 || target > Count()) return;
  BeginChange();
  ListEntries block;
  ListEntries rest;
  int insert_at = 0;  // position in rest that the entry at target ends up at
  for (int i = 0; i < Count(); ++i) {
    const ListEntryRef& e = (*entries_)[static_cast<std::size_t>(i)];
    if (IsSelected(i)) {
      block.push_back(e);
    } else {
      // insert_at counts the unselected entries before target. For A B C D E with B and D selected
      // and target 4: rest is A C E, insert_at is 2, and the result is A C B D E with B and D
      // selected and B current.
      if (i < target) ++insert_at;
      rest.push_back(e);
    }
  }
  const int block_size = static_cast<int>(block.size());
  rest.insert(rest.begin() + insert_at, block.begin(), block.end());
  entries_ = std::make_shared<ListEntries>(std::move(rest));
  DeselectAll();
  for (int i = insert_at; i < insert_at + block_size; ++i) {
    selection_.push_back(i);
    selected_[static_cast<std::size_t>(i)] = 1;
  }
  current_ = insert_at;
  EndChange();
}

void ThumbListModel::SortByBottomText(bool ascending) {
  BeginChange();
  struct Keyed {
    std::string key;
    ListEntryRef entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries_->size());
  // Each key is computed once, before sorting, rather than in every comparison.
  for (const ListEntryRef& e : *entries_) keyed.push_back({BottomTextOf(*e), e});
  // Not stable on purpose: equal names may end in either order.
  std::sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
    const int order = CompareBottomTexts(a.key, b.key);
    return ascending ? order < 0 : order > 0;
  });
  auto sorted = std::make_shared<ListEntries>();
  sorted->reserve(keyed.size());
  for (Keyed& k : keyed) sorted->push_back(std::move(k.entry));
  entries_ = std::move(sorted);
  // Sorting clears the selection.
  DeselectAll();
  EndChange();
}

void ThumbListModel::Turn(const std::vector<int>& indices, int delta) {
  BeginChange();
  for (int i : indices) {
    if (!IsValid(i)) continue;
    // The entry is copied, turned and replaced by a new pointer, so the old entry stays unchanged
    // in any shot. Edit copies the vector only on the first pass, because after that copy the
    // model holds it alone; invalid indices are skipped.
    ListEntry turned = At(i);
    turned.angle = TurnedAngle(turned.angle, delta);
    Edit()[static_cast<std::size_t>(i)] = std::make_shared<const ListEntry>(std::move(turned));
  }
  EndChange();
}

}  // namespace velliro
