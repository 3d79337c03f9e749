/*
 * Keeps an executable path up to its last slash or backslash, or gives "./" when it has neither.
 */
#include "app/core/app_path.h"

namespace velliro {

std::string GetAppPath(const std::string& executable) {
  const std::size_t cut = executable.find_last_of("/\\");
  if (cut == std::string::npos) return "./";
  return executable.substr(0, cut + 1);
}

}  // namespace velliro
