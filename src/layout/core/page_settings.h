// The values that decide how pictures become pages, and the fixed tables behind them.
#pragma once

#include <cstddef>
#include <string>

#include "layout/core/page_geometry.h"
#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"
#include "layout/core/setting_ranges.h"
#include "layout/core/tiling.h"

namespace velliro {

enum class PageSizeMode {
  Paper,        // a row of PaperSizeTable, possibly landscape
  PictureSize,  // every page takes its own picture's size, one picture per page
  Custom,       // a width and height typed by the user
};

// Defaults are those of a first start.
struct PageSettings {
  PageSizeMode mode = PageSizeMode::Paper;
  int paper_index = settings_range::kPaper.default_value;
  bool landscape = false;
  int scale = settings_range::kScale.default_value;  // picture-size mode only
  // Points; modes Paper (paper size, turned) and Custom.
  int page_width = PaperSizeTable[static_cast<std::size_t>(paper_index)].width;
  int page_height = PaperSizeTable[static_cast<std::size_t>(paper_index)].height;
  double margin = settings_range::kMargin.default_value;
  int position = settings_range::kPosition.default_value;  // column p mod 3, row p div 3
  int rows = settings_range::kRows.default_value;
  int columns = settings_range::kColumns.default_value;
  bool page_numbers = false;
  Compression compression = kDefaultCompression;
  int quality = settings_range::kQuality.default_value;
  // JPEG data (compression JPEG) and single-strip fax data (G4, G3) is embedded as it is
  // when the picture keeps its own pixel size.
  bool keep_original = false;
  // Document information, UTF-8.
  std::string title;
  std::string author;
  std::string subject;
  std::string keywords;

  bool operator==(const PageSettings&) const = default;
};

}  // namespace velliro
