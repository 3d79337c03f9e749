// Orientation of HEIF, AVIF and JPEG XL pictures, whose decoders turn the pixels themselves.
#pragma once

#include <filesystem>
#include <optional>

namespace velliro {

// The EXIF orientation still to apply to frame `frame` once the decoder has done its part,
// for a HEIF/AVIF or JPEG XL file; nothing for any other file, whose decoder's orientation
// stands.
// - HEIF/AVIF: libheif applies the container's rotation and mirroring; a file that has
//   them is upright then, and its EXIF orientation (which repeats them) is ignored. A file
//   without them (as some encoders write) is turned by the EXIF orientation of its primary
//   picture instead.
// - JPEG XL: libjxl applies the codestream's orientation, which the format says the EXIF
//   data must match: nothing is left to do.
std::optional<int> ContainerOrientation(const std::filesystem::path& file, int frame);

}  // namespace velliro
