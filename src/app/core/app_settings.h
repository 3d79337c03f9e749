// The remembered state of the main window: Options.ini's keys as plain values.
#pragma once

#include <filesystem>
#include <string>

#include "layout/core/setting_ranges.h"

namespace velliro {

struct AppSettings {
  std::string language = "English";                          // LANGUAGE/Default
  std::string curPath;                                       // last folder pictures were added from
  int cop = settings_range::kCompressionList.default_value;  // compression list index
  bool hor = false;                                          // landscape
  int size = settings_range::kSizeList.default_value;        // paper-size list index
  int scale = settings_range::kScale.default_value;
  int width = settings_range::kPageWidth.default_value;  // remembered custom size, points
  int height = settings_range::kPageHeight.default_value;
  int pos = settings_range::kPosition.default_value;         // position list index
  int merge = settings_range::kTilingList.default_value;     // tiling list index
  double margin = settings_range::kMargin.default_value;     // centimetres
  int jpegQuality = settings_range::kQuality.default_value;  // the quality, despite its name
  bool pageNumber = false;
  bool keepOriginal = false;  // KeepOriginal; written only when on, so older files match
  std::string savePath;       // OPTION/SavePath: folder the last PDF was saved in; written when set

  bool operator==(const AppSettings&) const = default;
};

// A missing or unreadable key, or a number outside its field's range (list indexes
// included), gives the key's default.
AppSettings LoadSettingsFile(const std::filesystem::path& file);

// The file's text, keys in their fixed order, "\n" line ends, UTF-8.
std::string FormatSettings(const AppSettings& settings);

// Writes through a temporary file renamed over the old one, so a failed write keeps
// the previous settings. Throws std::runtime_error when the file cannot be written.
void SaveSettingsFile(const std::filesystem::path& file, const AppSettings& settings);

}  // namespace velliro
