/*
 * Free, stateless helpers that turn a file's frames into list entries and derive each entry's
 * name, sort text, caption and a tag packing frame ordinal with angle, plus angle turning, sort
 * comparison and selection toggling.
 */
#include "imagelist/entry_slots.h"

#include <algorithm>
#include <utility>

#include "common/pad_number.h"

namespace velliro {

ListEntry MakeListEntry(std::string path, int k, int frame_count, int angle) {
  return ListEntry{std::move(path), k, frame_count, angle};
}

std::string NameOf(const ListEntry& entry) {
  // C:\pics\a.jpg and /pics/a.jpg both give a.jpg; a path with no delimiter is returned whole.
  const auto slash = entry.path.find_last_of("/\\");
  return slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
}

std::string BottomTextOf(const ListEntry& entry) {
  return NameOf(entry) + PadNumber(entry.frame, 4);
}

std::string CaptionOf(const ListEntry& entry) {
  if (entry.frames <= 1) return NameOf(entry);
  return std::to_string(entry.frame + 1) + " - " + NameOf(entry);
}

int TagOf(const ListEntry& entry) {
  // Frame 1 of a 3-frame file at 90 degrees gives 2090; a one-frame file at 90 gives just 90.
  return (entry.frames > 1 ? (entry.frame + 1) * 1000 : 0) + entry.angle;
}

int TurnedAngle(int angle, int delta) {
  angle += delta;
  // Wraps one 90-degree step: 0 - 90 becomes 270, and 270 + 90 becomes 0.
  if (angle < 0) angle = 270;
  if (angle >= 360) angle = 0;
  return angle;
}

// 2180 turned by +90 keeps 2000 and turns 180 to 270, giving 2270.
int RotatedTag(int tag, int delta) { return tag / 1000 * 1000 + TurnedAngle(tag % 1000, delta); }

int CompareBottomTexts(const std::string& a, const std::string& b) {
  const auto upper = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : static_cast<int>(u);
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = upper(a[i]) - upper(b[i]);
    if (d != 0) return d;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::vector<int> ToggleSelection(const std::vector<int>& selection, int index) {
  std::vector<int> result;
  result.reserve(selection.size() + 1);
  bool found = false;
  for (int i : selection) {
    if (i == index) {
      found = true;
    } else {
      result.push_back(i);
    }
  }
  if (!found) result.push_back(index);
  return result;
}

}  // namespace velliro
