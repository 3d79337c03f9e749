// Paths are kept as UTF-8 text in the list; these convert at the file-system boundary
// so that names survive on every platform.
#pragma once

#include <filesystem>
#include <string>

namespace velliro {

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace velliro
