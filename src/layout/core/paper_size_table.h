// The papers of the size list, portrait sizes in points.
#pragma once

#include <array>

#include "layout/core/page_geometry.h"

namespace velliro {

struct PaperSize {
  const char* name;
  int width;
  int height;
};

// A new paper is one more row here (and one more item in every language file's
// ComboBoxSize.Items, before the picture-size and custom items).
inline constexpr auto PaperSizeTable = std::to_array<PaperSize>({
    {"A0", 2380, 3368},
    {"A1", 1684, 2380},
    {"A2", 1190, 1684},
    {"A3", 842, 1190},
    {"A4", 595, 842},
    {"A5", 421, 595},
    {"A6", 297, 421},
    {"B5", 501, 709},
    {"US Letter", 612, 792},
    {"US Legal", 612, 1008},
    {"US Ledger", 1224, 792},  // stored wider than high; landscape still exchanges
    {"US Tabloid", 792, 1224},
});

// The paper's width and height, exchanged for landscape. Throws std::out_of_range for a
// bad index.
PageSize PaperPage(int paper_index, bool landscape);

}  // namespace velliro
