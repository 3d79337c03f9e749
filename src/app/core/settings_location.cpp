#include "app/core/settings_location.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velliro {
namespace {

constexpr const char* kFileName = "Options.ini";

bool IsWritable(const std::filesystem::path& p) {
#ifdef _WIN32
  return _waccess(p.c_str(), 2) == 0;
#else
  return access(p.c_str(), W_OK) == 0;
#endif
}

}  // namespace

SettingsLocation ChooseSettingsLocation(const std::filesystem::path& appDir,
                                        const std::filesystem::path& configDir) {
  std::error_code ec;
  const std::filesystem::path beside = appDir / kFileName;
  const bool besideExists = std::filesystem::exists(beside, ec);
  // Something else of that name (a folder) can neither be read nor replaced.
  const bool besideIsFile = std::filesystem::is_regular_file(beside, ec);
  const bool besideUsable = besideExists ? besideIsFile && IsWritable(beside) : IsWritable(appDir);
  if (besideUsable) return {beside, beside};

  const std::filesystem::path user = configDir / kFileName;
  // A read-only install may ship its own Options.ini: start from it until the user has one.
  if (!std::filesystem::exists(user, ec) && besideIsFile) return {beside, user};
  return {user, user};
}

std::filesystem::path UserConfigDir() {
#ifdef _WIN32
  if (const char* appData = std::getenv("APPDATA"); appData && *appData) {
    return std::filesystem::path(appData) / "Velliro";
  }
#else
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "Velliro";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "Velliro";
  }
#endif
  return std::filesystem::temp_directory_path() / "Velliro";
}

}  // namespace velliro
