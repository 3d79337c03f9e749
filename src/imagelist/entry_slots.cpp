#include "imagelist/entry_slots.h"

#include <algorithm>

#include "common/pad_number.h"

namespace velliro {

ThumbEntry MakeThumbEntry(const std::string& path, int k, int frame_count) {
  // The name part follows the last delimiter of either kind, as names may come from
  // Windows too.
  const auto slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  ThumbEntry entry;
  entry.bottom = name + PadNumber(k, 4);
  entry.info = path;
  entry.load_name = path + "::" + std::to_string(k);
  entry.tag = frame_count == 1 ? 0 : (k + 1) * 1000;
  return entry;
}

std::string CaptionOf(const std::string& bottom, int tag) {
  std::string caption = bottom.size() >= 4 ? bottom.substr(0, bottom.size() - 4) : std::string();
  if (tag >= 1000) caption = std::to_string(tag / 1000) + " - " + caption;
  return caption;
}

int RotatedTag(int tag, int delta) {
  int angle = tag % 1000 + delta;
  if (angle < 0) angle = 270;
  if (angle >= 360) angle = 0;
  return tag / 1000 * 1000 + angle;
}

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
