// Turns a text kept in scrambled form back into plain text.
#pragma once

#include <string>
#include <string_view>

namespace velliro {

// Every character code decreased by one, in the same order. Text is UTF-8 and works on
// code points; a byte that is not part of valid UTF-8 is decreased as a byte.
std::string UnscrambleText(std::string_view text);

}  // namespace velliro
