// What the layout preview is told: the first page's entries and the page values, as the
// main window gathers them for the preview button and after every change.
#pragma once

#include <vector>

#include "layout/core/image_entry.h"
#include "layout/core/page_settings.h"

namespace velliro {

struct LayoutPreviewRequest {
  std::vector<ImageEntry> entries;        // the first rows x columns entries, in list order
  int width = PageSettings().page_width;  // page, points
  int height = PageSettings().page_height;
  int margin10 = 10;  // margin in tenths of a centimetre
  int position = settings_range::kPosition.default_value;
  int rows = 1;
  int columns = 1;
  bool numbered = false;
};

// From the settings read off the controls: rows and columns 1 and the position centred
// in the picture-size mode (where those lists are hidden); the entries up to the first
// empty one.
LayoutPreviewRequest MakeLayoutPreviewRequest(const PageSettings& settings,
                                              const ImageEntryReader& list);

// The preview window's left edge beside the main window: right of it when 450 pixels
// are free there, else left of it when its left edge is at least 450, else at the
// screen's right edge less 450.
int LayoutPreviewLeft(int screenLeft, int screenWidth, int mainLeft, int mainWidth);

}  // namespace velliro
