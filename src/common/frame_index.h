#pragma once

#include <string>

namespace velliro {

// The frame number carried by a load name "file::N": the decimal after the first "::";
// 0 when there is no "::" or what follows is not a decimal integer.
int FrameIndexOf(const std::string& load_name);

}  // namespace velliro
