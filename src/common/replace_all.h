#pragma once

#include <string>

namespace velliro {

// Replaces the first occurrence of pattern again and again until none is left, so a
// replacement that forms a new occurrence with its neighbours is replaced too. When the
// replacement holds the pattern (an empty pattern included) that would never end, and the
// text comes back unchanged.
std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& replacement);

}  // namespace velliro
