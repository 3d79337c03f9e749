/*
 * Builds the layout preview request from the page settings and the image list, and chooses where
 * the preview window goes.
 */
#include "preview/layout_preview_request.h"

#include <algorithm>

#include "common/rounding.h"

namespace velliro {

LayoutPreviewRequest MakeLayoutPreviewRequest(const PageSettings& settings,
                                              const ImageEntryReader& list) {
  LayoutPreviewRequest r;
  // Picture-size pages hold one picture, so the grid becomes 1 by 1 with the default position.
  const bool pictureSize = settings.mode == PageSizeMode::PictureSize;
  r.rows = pictureSize ? 1 : settings.rows;
  r.columns = pictureSize ? 1 : settings.columns;
  r.position = pictureSize ? settings_range::kPosition.default_value : settings.position;
  r.width = settings.page_width;
  r.height = settings.page_height;
  // Margin in tenths: 2.5 gives 25.
  r.margin10 = Round(settings.margin * 10);
  r.numbered = settings.page_numbers;
  for (int k = 0; k < r.rows * r.columns; ++k) {
    ImageEntry entry = list.Entry(k);
    // An empty file name ends the list early: in a 2 by 3 grid, an empty fifth entry leaves four.
    if (entry.file.empty()) break;
    r.entries.push_back(std::move(entry));
  }
  return r;
}

QPoint LayoutPreviewPlace(const QRect& available, const QRect& main, const QSize& preview,
                          int settingsLeft) {
  const int lowest = available.left();
  // highest is the largest x at which the preview still fits.
  const int highest = available.left() + available.width() - preview.width();
  int x = 0;
  if (main.left() + main.width() <= highest) {
    x = main.left() + main.width();
  } else if (main.left() - preview.width() >= lowest) {
    x = main.left() - preview.width();
  } else {
    // Neither side fits, so the preview overlaps main. On a 1920-wide area with the 568-wide
    // preview and main at x 400, 1200 wide, x is min(1352, 412) = 412.
    x = std::min(highest, main.left() + settingsLeft - preview.width());
  }
  x = std::max(lowest, std::min(x, highest));
  const int bottom = available.top() + available.height() - preview.height();
  // y follows main's top but is kept low enough for the whole preview to fit.
  const int y = std::max(available.top(), std::min(main.top(), bottom));
  return {x, y};
}

}  // namespace velliro
