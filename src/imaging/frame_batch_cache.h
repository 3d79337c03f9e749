// Frames of multi-frame TIFF and GIF files read in batches: reading frame i on its own
// walks the file's first i frames (and libvips counts all of them) every time, which makes
// a file of n frames cost n^2. A batch is one pass over a range of frames; its frames wait
// here until asked for.
#pragma once

#include <filesystem>
#include <optional>

#include "imaging/decoded_frame.h"
#include "imaging/frame_header.h"

namespace velliro {

// Frame `frame` of a file that is read in batches, at full size, from a batch read before
// or read now with the frames after it; each frame's pixels are handed out once. Nothing
// when the frame is to be read on its own (frame 0, a single-frame file, large frames,
// frames that differ, damage anywhere in the batch, a frame already handed out).
std::optional<TDecodedFrame> TakeBatchedFrame(const std::filesystem::path& file, int frame);

// The stored size and orientation of such a frame (its batch read if need be); nothing as
// above. The format and frame count are the file's.
std::optional<TFrameHeader> BatchedFrameHeader(const std::filesystem::path& file, int frame);

}  // namespace velliro
