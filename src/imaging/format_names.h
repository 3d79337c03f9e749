// The format table as others see it: the MIME types a desktop knows its formats by (for
// the menu entry's "Open With") and the listing velliro-cli --list-formats prints.
#pragma once

#include <string>
#include <vector>

namespace velliro {

// Every MIME type of the format table once, in the table's order.
std::vector<std::string> PictureMimeTypes();

// The table as velliro-cli --list-formats prints it: one line per format, its name and
// its extensions.
std::string FormatTableText();

}  // namespace velliro
