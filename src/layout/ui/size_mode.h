// How the selected paper-size item decides the page-size mode, what each mode shows,
// and whether the margin leaves room on the page.
#pragma once

#include "layout/core/page_settings.h"

namespace velliro {

// Counted from the end of the list: the next-to-last item is the picture size, the
// last the custom size, any other a paper with that index.
PageSizeMode SizeModeOf(int index, int itemCount);

struct SizeModeLook {
  bool sizeFieldsEnabled;  // width and height typed by the user
  bool landscapeEnabled;
  bool landscapeVisible;
  bool scaleVisible;
  bool placementVisible;  // position and tiling lists with their labels
  int sizeListWidth;      // pixels; narrowed to make room for the scale field
};

SizeModeLook LookOfMode(PageSizeMode mode);

// Custom: the smaller field; paper: the paper's table width whatever the orientation;
// the picture-size mode always passes. Room means at least 50 points besides the margins.
bool CheckMargin(PageSizeMode mode, int paperIndex, int widthField, int heightField,
                 double marginCm);

}  // namespace velliro
