#include "layout/core/output_guard.h"

#include <sys/stat.h>

#include <set>

namespace velliro {

std::optional<std::filesystem::path> FindInputAtOutput(
    const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs) {
  struct stat target {};
  if (output.empty() || ::stat(output.c_str(), &target) != 0) return std::nullopt;
  // The frames of one file come as many entries; each file is looked at once.
  std::set<std::filesystem::path> seen;
  for (const std::filesystem::path& input : inputs) {
    if (input.empty() || !seen.insert(input).second) continue;
    struct stat info {};
    if (::stat(input.c_str(), &info) != 0) continue;
    if (info.st_dev == target.st_dev && info.st_ino == target.st_ino) return input;
  }
  return std::nullopt;
}

}  // namespace velliro
