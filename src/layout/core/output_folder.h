// Checks, before a run starts, that the PDF can be written where the user asked.
#pragma once

#include <filesystem>
#include <string>

namespace velliro {

// Empty when a file can be created in the output's folder; otherwise the system's
// reason (the folder is missing, is no folder, or cannot be written).
std::string OutputFolderProblem(const std::filesystem::path& output);

}  // namespace velliro
