// Decoding through libvips, with ImageMagick (through libvips) for the formats libvips
// has no loader of its own for. The only place that talks to libvips.
#pragma once

#include <filesystem>
#include <vector>

#include "imaging/decoded_frame.h"
#include "imaging/frame_header.h"

namespace velliro {

// Throws PictureReadError.
TFrameHeader ReadFrameHeaderWithVips(const std::filesystem::path& file, int frame);

// min_width / min_height are upright sizes; 0 asks for the full size on that side. JPEG frames are
// decoded shrunk by 2, 4 or 8 when that still meets both. A frame over kMaxDecodedPixels is read
// sequentially and reduced on the fly to the size asked, at most kMaxStreamedPixels, so it may come
// out smaller than asked. Throws PictureReadError.
TDecodedFrame DecodeFrameWithVips(const std::filesystem::path& file, int frame, int min_width,
                                  int min_height);

// Frames first .. first + count - 1 of a multi-frame file in one pass, at full size, for
// files whose frames all have one size. Throws PictureReadError, also when the frames
// differ in size.
std::vector<TDecodedFrame> DecodeFramesWithVips(const std::filesystem::path& file, int first,
                                                int count);

}  // namespace velliro
