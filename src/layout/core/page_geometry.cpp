/*
 * Converts a centimetre margin to points and works out the page of the picture-size mode.
 * PictureSizePage and PictureSizePageMargin scale the pixel sides the same way and add the same
 * doubled margin. When the longer side passes kMaxPageSide, the page shrinks, and the margin they
 * give shrinks by the same ratio.
 */
#include "layout/core/page_geometry.h"

#include <algorithm>
#include <utility>

#include "common/rounding.h"

namespace velliro {
namespace {

// cm -> inch -> points, in extended precision so the halves fall where they should.
long double MarginProduct(double margin_cm) {
  return static_cast<long double>(margin_cm) * 0.39370078740157480316L * 72.0L;
}

}  // namespace

// The extended-precision product is rounded once. For example, 1 cm is 28.3464... points, so the
// result is 28.
int MarginPoints(double margin_cm) { return Round(static_cast<double>(MarginProduct(margin_cm))); }

int DoubleMarginPoints(double margin_cm) {
  // The margin is doubled before rounding. For 1 cm, 56.69... rounds to 57, not to 2 * 28 = 56.
  return Round(static_cast<double>(MarginProduct(margin_cm) * 2.0L));
}

PageSize PictureSizePage(int pixel_width, int pixel_height, int angle, int scale,
                         double margin_cm) {
  const int m2 = DoubleMarginPoints(margin_cm);
  PageSize page;
  // The long long product keeps pixels times scale from overflowing int. For example, 2000 pixels
  // at 50 percent give 1000 points, plus 57 for a 1 cm margin on each side.
  page.width = Round(static_cast<double>(static_cast<long long>(pixel_width) * scale) / 100.0) + m2;
  page.height =
      Round(static_cast<double>(static_cast<long long>(pixel_height) * scale) / 100.0) + m2;
  // Any angle other than 0 and 180 counts as a quarter turn here.
  if (angle != 0 && angle != 180) std::swap(page.width, page.height);

  const int longer = std::max(page.width, page.height);
  if (longer > kMaxPageSide) {
    const double ratio = static_cast<double>(kMaxPageSide) / longer;
    // The longer side is set exactly to kMaxPageSide rather than rounded from the ratio, and a
    // square page keeps both sides at the limit. For example, 20000 x 10000 gives a ratio of 0.72,
    // so the page becomes 14400 x 7200.
    page.width = page.width == longer ? kMaxPageSide : Round(page.width * ratio);
    page.height = page.height == longer ? kMaxPageSide : Round(page.height * ratio);
  }
  // A page needs some area even for a picture of unknown size.
  page.width = std::max(page.width, 1);
  page.height = std::max(page.height, 1);
  return page;
}

int PictureSizePageMargin(int pixel_width, int pixel_height, int scale, double margin_cm) {
  const int margin = MarginPoints(margin_cm);
  const int m2 = DoubleMarginPoints(margin_cm);
  const long long longer =
      std::max(Round(static_cast<double>(static_cast<long long>(pixel_width) * scale) / 100.0),
               Round(static_cast<double>(static_cast<long long>(pixel_height) * scale) / 100.0)) +
      static_cast<long long>(m2);
  if (longer <= kMaxPageSide) return margin;
  return Round(margin * (static_cast<double>(kMaxPageSide) / static_cast<double>(longer)));
}

}  // namespace velliro
