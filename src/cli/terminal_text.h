// Text from outside (file names, library messages) made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace velliro {

// Control characters are shown, not obeyed: "\n", "\r", "\t", "\033" and other octal
// escapes for C0 controls and DEL, octal escapes for the bytes of C1 controls and of
// anything that is not UTF-8. Printable UTF-8 is kept as it is.
std::string TerminalSafe(std::string_view text);

}  // namespace velliro
