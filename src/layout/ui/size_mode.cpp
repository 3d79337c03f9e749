/*
 * Maps the selected item of the paper-size list to a page-size mode, and gives each mode's widget
 * look and margin check. SizeModeOf produces the mode, and LookOfMode and CheckMargin take it as
 * input.
 */
#include "layout/ui/size_mode.h"

#include <algorithm>

namespace velliro {

PageSizeMode SizeModeOf(int index, int itemCount) {
  // With 10 items, index 9 is Custom, index 8 is PictureSize, and indexes 0 to 7 are papers.
  if (index == itemCount - 1) return PageSizeMode::Custom;
  if (index == itemCount - 2) return PageSizeMode::PictureSize;
  return PageSizeMode::Paper;
}

SizeModeLook LookOfMode(PageSizeMode mode) {
  switch (mode) {
    case PageSizeMode::PictureSize:
      return {false, false, false, true, false, 116};
    case PageSizeMode::Custom:
      return {true, false, false, false, true, 223};
    case PageSizeMode::Paper:
      break;
  }
  // Paper breaks out of the switch, so any mode value not listed also gets the paper look.
  return {false, true, true, false, true, 223};
}

bool CheckMargin(PageSizeMode mode, int paperIndex, int widthField, int heightField,
                 double marginCm) {
  int room = 0;
  switch (mode) {
    case PageSizeMode::PictureSize:
      return true;
    case PageSizeMode::Custom:
      room = std::min(widthField, heightField);
      break;
    case PageSizeMode::Paper:
      // An index outside the table fails the check instead of being read.
      if (paperIndex < 0 || paperIndex >= static_cast<int>(PaperSizeTable.size())) return false;
      room = PaperSizeTable[static_cast<std::size_t>(paperIndex)].width;
      break;
  }
  return room - DoubleMarginPoints(marginCm) >= settings_range::kMarginRoom;
}

}  // namespace velliro
