#include "preview/layout_preview_request.h"

#include "common/rounding.h"

namespace velliro {

LayoutPreviewRequest MakeLayoutPreviewRequest(const PageSettings& settings,
                                              const ImageEntryReader& list) {
  LayoutPreviewRequest r;
  const bool pictureSize = settings.mode == PageSizeMode::PictureSize;
  r.rows = pictureSize ? 1 : settings.rows;
  r.columns = pictureSize ? 1 : settings.columns;
  r.position = pictureSize ? settings_range::kPosition.default_value : settings.position;
  r.width = settings.page_width;
  r.height = settings.page_height;
  r.margin10 = Round(settings.margin * 10);
  r.numbered = settings.page_numbers;
  for (int k = 0; k < r.rows * r.columns; ++k) {
    ImageEntry entry = list.Entry(k);
    if (entry.file.empty()) break;
    r.entries.push_back(std::move(entry));
  }
  return r;
}

int LayoutPreviewLeft(int screenLeft, int screenWidth, int mainLeft, int mainWidth) {
  const int screenRight = screenLeft + screenWidth;
  if (screenRight - mainLeft - mainWidth >= 450) return mainLeft + mainWidth;
  if (mainLeft - screenLeft >= 450) return mainLeft - 434;
  return screenRight - 450;
}

}  // namespace velliro
