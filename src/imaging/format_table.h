// The picture formats the program takes, by file name extension.
#pragma once

#include <filesystem>

namespace velliro {

// Judges by the extension alone (any case); opens nothing. Names without an extension,
// PDF, PostScript, SVG and video names are refused.
bool IsPictureFile(const std::filesystem::path& name);

// Whether the extension is one of the camera raw formats, which LibRaw decodes.
bool IsCameraRawFile(const std::filesystem::path& name);

// Frames the file holds as the program counts them, judged by the format found in its
// content: pages of a TIFF or DCX, frames of a GIF (or animated WebP/HEIF), images of an
// icon, frames of a DICOM file, 1 for every other readable picture (a PSD counts 1 however
// many layers it has); 0 when the file is missing or cannot be read.
int FrameCount(const std::filesystem::path& file);

}  // namespace velliro
