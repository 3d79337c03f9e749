// Reads a JPEG with libjpeg at the smallest of its DCT scales M/8 (M = 1..16) that still
// covers the size asked, straight into the bitmap's rows.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "imaging/decoded_frame.h"
#include "imaging/picture_reader.h"

namespace velliro {

// min_width / min_height are upright sizes; 0 asks for the full size on that side.
// size_for, when set, is asked with the full upright size instead (see TSizeWanted).
// nullopt when the file is not a JPEG this reader takes (CMYK, an embedded colour profile
// other than sRGB, not a JPEG at all): the general reader handles those. Throws
// PictureReadError for a damaged, truncated or absurdly large JPEG.
std::optional<TDecodedFrame> DecodeJpegScaled(const std::filesystem::path& file, int min_width,
                                              int min_height, const TSizeWanted& size_for = {});

// The numerator M of the smallest scale M/8 at which a width x height picture still
// covers need_width x need_height (0: that side at full size); 8 when none below 8 does.
int JpegScaleNumerator(int width, int height, int need_width, int need_height);

}  // namespace velliro
