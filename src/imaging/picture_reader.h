// Reading one frame of a picture file into a bitmap.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "imaging/picture_bitmap.h"

namespace velliro {

struct TReadParams {
  int frame = 0;
  // When above 0 the reader may decode smaller (shrink-on-load), but never smaller than
  // this in upright orientation unless the picture itself is smaller or over the decode
  // cap (see ReadPicture).
  int min_width = 0;
  int min_height = 0;
};

struct TPictureSize {
  int width = 0;
  int height = 0;
};

// Asked once with a frame's full upright size as soon as its header is read; answers the
// smallest upright size to decode (as TReadParams' min_width x min_height).
using TSizeWanted = std::function<TPictureSize(TPictureSize full_upright)>;

class PictureReadError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// "Cannot read picture "FILE": REASON", the one wording of every reader's failure.
std::string ReadFailureMessage(const std::filesystem::path& file, const std::string& reason);

// REASON of such a message, for a place that names the file itself; any other message
// comes back as it is.
std::string ReadFailureReason(const std::string& message, const std::filesystem::path& file);

// Reads one frame, upright by its EXIF orientation: pf1g for a 1-bit source, else pf24RGB;
// an alpha channel is kept as the bitmap's alpha. full_size (optional) receives the frame's
// full upright size. A picture over the decode cap comes reduced to at most
// kMaxStreamedPixels, so possibly smaller than min_width x min_height. Throws
// PictureReadError for a missing, empty, unreadable or truncated picture, or one too
// large to read in bounded memory. Safe to call from several threads at once.
TPictureBitmap ReadPicture(const std::filesystem::path& file, const TReadParams& params,
                           TPictureSize* full_size = nullptr);

// The same, with the size to decode chosen from the frame's own size: saves reading the
// header a second time when the size wanted depends on the picture's.
TPictureBitmap ReadPicture(const std::filesystem::path& file, int frame,
                           const TSizeWanted& size_wanted, TPictureSize* full_size = nullptr);

// Upright size of one frame, from the header where possible. Throws PictureReadError.
TPictureSize ReadPictureSize(const std::filesystem::path& file, int frame);

}  // namespace velliro
