// The remembered state of the main window: Options.ini's keys as plain values.
#pragma once

#include <filesystem>
#include <string>

namespace velliro {

struct AppSettings {
  std::string language = "English";  // LANGUAGE/Default
  std::string curPath;               // last folder pictures were added from
  int cop = 4;                       // compression list index (JPEG)
  bool hor = false;                  // landscape
  int size = 4;                      // paper-size list index (A4)
  int scale = 100;
  int width = 595;  // remembered custom size, points
  int height = 842;
  int pos = 4;           // position list index (centre)
  int merge = 0;         // tiling list index ("None")
  double margin = 1.0;   // centimetres
  int jpegQuality = 20;  // the resolution setting, despite its name
  bool pageNumber = false;
  bool keepOriginal = false;  // KeepOriginal; written only when on, so older files match

  bool operator==(const AppSettings&) const = default;
};

// A missing or unreadable key, or a number outside its field's range, gives the key's
// default. List indexes are checked against their lists by the window.
AppSettings LoadSettingsFile(const std::filesystem::path& file);

// The file's text, keys in their fixed order, "\n" line ends, UTF-8.
std::string FormatSettings(const AppSettings& settings);

// Writes through a temporary file renamed over the old one, so a failed write keeps
// the previous settings. Throws std::runtime_error when the file cannot be written.
void SaveSettingsFile(const std::filesystem::path& file, const AppSettings& settings);

}  // namespace velliro
