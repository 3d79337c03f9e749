// Keeps a run from writing its PDF over one of its own pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace velliro {

// The first of `inputs` that is the same file as `output` (same device and inode, links
// and symbolic links followed), or nothing when the output does not exist yet or is none
// of them. Inputs that cannot be looked at are passed over.
std::optional<std::filesystem::path> FindInputAtOutput(
    const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs);

}  // namespace velliro
