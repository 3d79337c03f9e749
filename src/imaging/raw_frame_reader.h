// Decoding camera raw files through LibRaw.
#pragma once

#include <filesystem>

#include "imaging/decoded_frame.h"
#include "imaging/frame_header.h"

namespace velliro {

// Upright sizes: LibRaw turns the picture by the camera's orientation itself.
// Both throw PictureReadError.
TFrameHeader ReadRawHeader(const std::filesystem::path& file);
// Decodes at half size when that still meets min_width x min_height (0 = full size).
TDecodedFrame DecodeRawFrame(const std::filesystem::path& file, int min_width, int min_height);

}  // namespace velliro
