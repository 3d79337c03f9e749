// The format table by name: what each picture format is called, its extensions and the
// MIME types a desktop knows it by (for the menu entry's "Open With").
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velliro {

struct PictureFormat {
  std::string_view name;
  std::string_view extensions;  // lower case, separated by spaces
  std::string_view mime_types;  // separated by spaces; empty when desktops know none
};

// In the table's order; camera raw last but one as in the table.
std::span<const PictureFormat> PictureFormats();

// Every MIME type of the table once, in the table's order.
std::vector<std::string> PictureMimeTypes();

// The table as velliro-cli --list-formats prints it: one line per format.
std::string FormatTableText();

}  // namespace velliro
