// The picture formats the program takes, by file name extension.
#pragma once

#include <filesystem>

namespace velliro {

// Judges by the extension alone (any case); opens nothing.
bool IsPictureFile(const std::filesystem::path& name);

// Frames the file holds as the program counts them: pages of a TIFF, frames of a GIF,
// images of an icon, 1 for the single-frame formats; 0 when the file cannot be read.
int FrameCount(const std::filesystem::path& file);

}  // namespace velliro
