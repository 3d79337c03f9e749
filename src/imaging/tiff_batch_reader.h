// Consecutive pages of a TIFF read in one pass over its directories. libvips finds page i
// by walking the directories from the first for every page, which makes n pages cost n^2.
#pragma once

#include <filesystem>
#include <vector>

#include "imaging/decoded_frame.h"

namespace velliro {

// Pages first .. first + count - 1 at full size, at most 2^24 pixels in all. Only plain
// pages are read here: 1- or 8-bit grey, palette, 8-bit RGB, without alpha or colour
// profile, upright; anything else, and any damage, throws PictureReadError so that the
// pages are read one by one.
std::vector<TDecodedFrame> DecodeTiffPages(const std::filesystem::path& file, int first, int count);

}  // namespace velliro
