/*
 * Draws the builder's page count in Times-Roman at the foot of a page, with a font size derived
 * from the page height.
 */
#include "layout/core/page_number.h"

#include <algorithm>
#include <string>

#include "common/rounding.h"
#include "pdf/pdf_builder.h"

namespace velliro {

int PageNumberFontSize(int page_height) {
  // Scales from 18 at A4's height of 842. A5's 595 gives Round(12.72) = 13, and a taller page is
  // clamped back to 18.
  const int size = Round(static_cast<double>(18LL * page_height) / 842.0);
  return std::clamp(size, 8, 18);
}

void DrawPageNumber(TPDFBuilder& builder, int page_width, int page_height) {
  const int size = PageNumberFontSize(page_height);
  const int x = Div(page_width, 2);
  // On A4 this gives 842 - 10 - 18 = 814.
  const int y = page_height - 10 - size;
  constexpr std::uint32_t kBlack = 0;
  builder.AddText(std::to_string(builder.PageCount()), "Times-Roman", x, y, size, 0.0, kBlack, 1.0,
                  kBlack, 1.0, 0, 1.0);
}

}  // namespace velliro
