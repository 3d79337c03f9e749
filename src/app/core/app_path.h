// The folder of the running executable, the base for Options.ini and Languages.
#pragma once

#include <string>

namespace velliro {

// The folder part of an executable's path, always ending in exactly one separator
// ("/usr/bin/velliro" -> "/usr/bin/", "/velliro" -> "/", "C:\\v.exe" -> "C:\\").
std::string GetAppPath(const std::string& executable);

}  // namespace velliro
