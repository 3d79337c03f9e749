#include "imagelist/thumb_list_model.h"

#include <algorithm>

#include "common/frame_index.h"
#include "imagelist/entry_slots.h"
#include "imagelist/utf8_path.h"

namespace velliro {

ImageEntry ThumbListModel::Entry(int index) const {
  if (!IsValid(index)) return {};
  const ThumbEntry& e = At(index);
  ImageEntry entry;
  entry.file = PathFromUtf8(e.info);
  entry.frame = FrameIndexOf(e.load_name);
  entry.angle = e.tag % 1000;
  const PixelSize size = FullSize(index);
  entry.width = size.width;
  entry.height = size.height;
  return entry;
}

ImageEntryVector ThumbListModel::Snapshot() const {
  ImageEntryVector copy;
  copy.Entries().reserve(entries_.size());
  for (int i = 0; i < Count(); ++i) copy.Add(Entry(i));
  return copy;
}

int ThumbListModel::Append() {
  entries_.emplace_back();
  selected_.push_back(0);
  return Count() - 1;
}

void ThumbListModel::SetLoadName(int index, std::string text) {
  if (IsValid(index)) entries_[static_cast<std::size_t>(index)].load_name = std::move(text);
}
void ThumbListModel::SetBottomText(int index, std::string text) {
  if (IsValid(index)) entries_[static_cast<std::size_t>(index)].bottom = std::move(text);
}
void ThumbListModel::SetInfoText(int index, std::string text) {
  if (IsValid(index)) entries_[static_cast<std::size_t>(index)].info = std::move(text);
}
void ThumbListModel::SetTag(int index, int tag) {
  if (IsValid(index)) entries_[static_cast<std::size_t>(index)].tag = tag;
}

std::string ThumbListModel::LoadName(int index) const {
  return IsValid(index) ? At(index).load_name : std::string();
}
std::string ThumbListModel::BottomText(int index) const {
  return IsValid(index) ? At(index).bottom : std::string();
}
std::string ThumbListModel::InfoText(int index) const {
  return IsValid(index) ? At(index).info : std::string();
}
int ThumbListModel::Tag(int index) const { return IsValid(index) ? At(index).tag : -1; }

PixelSize ThumbListModel::FullSize(int index) const {
  if (!IsValid(index)) return {};
  const auto found = full_sizes_.find(At(index).load_name);
  return found == full_sizes_.end() ? PixelSize{} : found->second;
}

void ThumbListModel::RecordFullSize(const std::string& load_name, PixelSize size) {
  full_sizes_[load_name] = size;
}

bool ThumbListModel::IsSelected(int index) const {
  return IsValid(index) && selected_[static_cast<std::size_t>(index)] != 0;
}

void ThumbListModel::ResetSelectionFlags() { std::fill(selected_.begin(), selected_.end(), 0); }

void ThumbListModel::DeselectAll() {
  selection_.clear();
  ResetSelectionFlags();
  current_ = -1;
  batch_ = false;
}

void ThumbListModel::BeginSelectionBatch() {
  DeselectAll();
  batch_ = true;
}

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
  current_ = selection_.empty() ? -1 : selection_.back();
}

void ThumbListModel::SelectAll() {
  selection_.resize(entries_.size());
  for (int i = 0; i < Count(); ++i) selection_[static_cast<std::size_t>(i)] = i;
  std::fill(selected_.begin(), selected_.end(), 1);
  current_ = Count() - 1;
  batch_ = false;
}

void ThumbListModel::DeleteSelected() {
  std::vector<ThumbEntry> kept;
  kept.reserve(entries_.size() - selection_.size());
  for (int i = 0; i < Count(); ++i) {
    if (!IsSelected(i)) kept.push_back(std::move(entries_[static_cast<std::size_t>(i)]));
  }
  entries_ = std::move(kept);
  selected_.assign(entries_.size(), 0);
  DeselectAll();
}

void ThumbListModel::Clear() {
  entries_.clear();
  selected_.clear();
  full_sizes_.clear();
  DeselectAll();
}

void ThumbListModel::MoveSelected(int target) {
  if (selection_.empty() || target < 0 || target > Count()) return;
  std::vector<ThumbEntry> block;
  std::vector<ThumbEntry> rest;
  int insert_at = 0;  // position in rest that the entry at target ends up at
  for (int i = 0; i < Count(); ++i) {
    auto& e = entries_[static_cast<std::size_t>(i)];
    if (IsSelected(i)) {
      block.push_back(std::move(e));
    } else {
      if (i < target) ++insert_at;
      rest.push_back(std::move(e));
    }
  }
  const int block_size = static_cast<int>(block.size());
  rest.insert(rest.begin() + insert_at, std::make_move_iterator(block.begin()),
              std::make_move_iterator(block.end()));
  entries_ = std::move(rest);
  DeselectAll();
  for (int i = insert_at; i < insert_at + block_size; ++i) {
    selection_.push_back(i);
    selected_[static_cast<std::size_t>(i)] = 1;
  }
  current_ = insert_at;
}

void ThumbListModel::SortByBottomText(bool ascending) {
  // Not stable on purpose: equal names may end in either order.
  std::sort(entries_.begin(), entries_.end(), [ascending](const ThumbEntry& a, const ThumbEntry& b) {
    const int order = CompareBottomTexts(a.bottom, b.bottom);
    return ascending ? order < 0 : order > 0;
  });
  DeselectAll();
}

}  // namespace velliro
