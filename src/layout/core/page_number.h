// The page number at the foot of a page.
#pragma once

namespace velliro {

class TPDFBuilder;

// Font size for a page height: 18 on A4, scaled with the height, kept to 8..18.
int PageNumberFontSize(int page_height);

// Writes the builder's current page count at the middle of the foot of a
// width x height page, its baseline 10 points above the bottom edge.
void DrawPageNumber(TPDFBuilder& builder, int page_width, int page_height);

}  // namespace velliro
