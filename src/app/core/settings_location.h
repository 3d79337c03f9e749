// Where Options.ini lives: beside the executable when that folder is writable (a
// portable install), else in the user's configuration folder.
#pragma once

#include <filesystem>

namespace velliro {

struct SettingsLocation {
  std::filesystem::path readFrom;  // the file LoadSettingsFile reads
  std::filesystem::path writeTo;   // the file SaveSettingsFile writes at close
};

// configDir is the program's own folder inside the user's configuration folder.
SettingsLocation ChooseSettingsLocation(const std::filesystem::path& appDir,
                                        const std::filesystem::path& configDir);

// $XDG_CONFIG_HOME/Velliro, else ~/.config/Velliro (%APPDATA%\Velliro on Windows).
std::filesystem::path UserConfigDir();

}  // namespace velliro
