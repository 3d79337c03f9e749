// Margins in points and the page size of the picture-size mode.
#pragma once

namespace velliro {

struct PageSize {
  int width = 0;
  int height = 0;
};

// Pages larger than this on a side come out blank in common viewers.
inline constexpr int kMaxPageSide = 14400;

// The inset of every side: Round(cm / 2.54 * 72).
int MarginPoints(double margin_cm);
// Both margins together, rounded once; may differ from 2 * MarginPoints by one.
int DoubleMarginPoints(double margin_cm);

// The page of one picture (upright pixel size, then turned by angle) at scale percent with
// the margin around it. A page longer than kMaxPageSide on a side is scaled down so that
// its longer side is kMaxPageSide; the picture then shrinks with it to fit the page.
PageSize PictureSizePage(int pixel_width, int pixel_height, int angle, int scale, double margin_cm);

// The single margin of that page: MarginPoints, shrunk by the same ratio as the page when
// the page was scaled down to kMaxPageSide, so the picture still fills the page as it
// would have at full size.
int PictureSizePageMargin(int pixel_width, int pixel_height, int scale, double margin_cm);

}  // namespace velliro
