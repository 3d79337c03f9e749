// Bilevel TIFF frames (1 bit per sample, one sample) read straight into packed pf1g rows
// with libtiff. This is the common scanner and fax output, and going through libvips
// would widen every bit to a byte and pack it again.
#pragma once

#include <filesystem>
#include <optional>

#include "imaging/decoded_frame.h"
#include "imaging/frame_header.h"

namespace velliro {

// Header of frame `frame` when it is a plain bilevel TIFF frame this reader handles;
// nothing for any other file or frame, and for anything damaged, so the caller falls back
// to the general reader and its error messages. Never throws.
std::optional<TFrameHeader> ReadBilevelTiffHeader(const std::filesystem::path& file, int frame);

// The frame as stored (orientation still to apply) under the same rule. Never throws
// except std::bad_alloc.
std::optional<TDecodedFrame> DecodeBilevelTiff(const std::filesystem::path& file, int frame);

}  // namespace velliro
