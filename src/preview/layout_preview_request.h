// What the layout preview is told: the first page's entries and the page values, as the
// main window gathers them for the preview button and after every change.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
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

// Where the preview window (of size preview) opens: wholly inside the screen's usable
// area, right of the main window when there is room, else left of it, else over the
// main window's left part so that it keeps clear of the settings column, which starts
// settingsLeft pixels into the main window. Top aligned with the main window.
QPoint LayoutPreviewPlace(const QRect& available, const QRect& main, const QSize& preview,
                          int settingsLeft);

}  // namespace velliro
