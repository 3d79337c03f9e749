// The values that decide how pictures become pages, and the fixed tables behind them.
#pragma once

#include <cstdint>
#include <string>

#include "layout/core/page_geometry.h"
#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"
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
  int paper_index = 4;  // A4
  bool landscape = false;
  int scale = 100;       // percent, 1..100, picture-size mode only
  int page_width = 595;  // points; modes Paper (paper size, turned) and Custom
  int page_height = 842;
  double margin = 1.0;  // centimetres, 0..10
  int position = 4;     // 0..8: column = p mod 3, row = p div 3
  int rows = 1;         // at least 1
  int columns = 1;      // 1..9
  bool page_numbers = false;
  std::uint8_t compression = 4;  // CompressionTable code: JPEG
  int quality = 20;              // percent of surplus pixels kept
  // JPEG data (compression JPEG) and single-strip fax data (G4, G3) is embedded as it is
  // when the picture keeps its own pixel size.
  bool keep_original = false;
  // Document information, UTF-8.
  std::string title;
  std::string author;
  std::string subject;
  std::string keywords;
};

}  // namespace velliro
