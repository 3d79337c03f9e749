/*
 * Reads one frame of a picture file into an upright bitmap, or reads only its upright size. Both
 * entry points first pass CheckReadable and then try readers in a fixed order: for frame 0 a
 * scaled JPEG reader or a raw reader, then a batched-frame cache, a bilevel TIFF reader, and
 * libvips last, where an orientation from the container overrides the decoded one. Read turns the
 * bitmap upright through OrientPicture. Failures reach the caller as PictureReadError with the
 * shared ReadFailureMessage wording.
 */
#include "imaging/picture_reader.h"

#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "imaging/container_orientation.h"
#include "imaging/format_table.h"
#include "imaging/frame_batch_cache.h"
#include "imaging/jpeg_header.h"
#include "imaging/jpeg_scaled_reader.h"
#include "imaging/picture_orientation.h"
#include "imaging/raw_frame_reader.h"
#include "imaging/tiff_bilevel_reader.h"
#include "imaging/vips_frame_reader.h"

namespace velliro {
namespace {

void CheckReadable(const std::filesystem::path& file, int frame) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    throw PictureReadError("Picture file \"" + file.string() + "\" does not exist");
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw PictureReadError("\"" + file.string() + "\" is not a file");
  }
  // An empty file is refused here; if its size cannot be read, error is set and the readers below
  // are left to report the failure.
  if (std::filesystem::file_size(file, error) == 0 && !error) {
    throw PictureReadError(ReadFailureMessage(file, "the file is empty"));
  }
  if (frame < 0) {
    throw PictureReadError("Picture \"" + file.string() + "\" has no frame " +
                           std::to_string(frame));
  }
}

TPictureSize ReadUprightSize(const std::filesystem::path& file, int frame);

// size_wanted, when set, takes the place of params' minimum size.
TDecodedFrame Decode(const std::filesystem::path& file, const TReadParams& params,
                     const TSizeWanted& size_wanted) {
  // Raw names go their own way below, also when they hold JPEG data.
  if (params.frame == 0 && !IsCameraRawFile(file)) {
    // The JPEG reader gets the minimum sizes and the callback itself; an empty result falls
    // through to the general path.
    if (auto jpeg = DecodeJpegScaled(file, params.min_width, params.min_height, size_wanted)) {
      return std::move(*jpeg);
    }
  }
  int min_width = params.min_width;
  int min_height = params.min_height;
  if (size_wanted) {
    // Only this path reads the header for size_wanted, and it passes the size after orientation,
    // matching the upright minimum the callback answers.
    const TPictureSize need = size_wanted(ReadUprightSize(file, params.frame));
    min_width = need.width;
    min_height = need.height;
  }
  if (params.frame == 0 && IsCameraRawFile(file)) {
    try {
      return DecodeRawFrame(file, min_width, min_height);
    } catch (const PictureReadError&) {
      // Some raw names hold plain TIFF or JPEG data; libvips gets a try below.
    }
  }
  // The first reader that returns a frame wins; libvips is tried only when none of the others did.
  if (auto batched = TakeBatchedFrame(file, params.frame)) return std::move(*batched);
  if (auto scan = DecodeBilevelTiff(file, params.frame)) return std::move(*scan);
  TDecodedFrame decoded = DecodeFrameWithVips(file, params.frame, min_width, min_height);
  if (const auto left = ContainerOrientation(file, params.frame)) decoded.orientation = *left;
  return decoded;
}

TPictureSize ReadUprightSize(const std::filesystem::path& file, int frame) {
  if (frame == 0 && IsCameraRawFile(file)) {
    try {
      const TFrameHeader header = ReadRawHeader(file);
      return {header.width, header.height};
    } catch (const PictureReadError&) {
      // Judged by its content below.
    }
  }
  // A JPEG's markers tell its size without starting the general reader.
  if (frame == 0 && !IsCameraRawFile(file)) {
    if (const std::optional<TJpegHeader> jpeg = ReadJpegHeader(file)) {
      // Orientations 5 to 8 swap the axes: a stored 4000 x 3000 JPEG with orientation 6 is 3000 x
      // 4000 upright.
      if (jpeg->orientation >= 5) return {jpeg->height, jpeg->width};
      return {jpeg->width, jpeg->height};
    }
  }
  std::optional<TFrameHeader> scan = BatchedFrameHeader(file, frame);
  if (!scan) scan = ReadBilevelTiffHeader(file, frame);
  TFrameHeader header = scan ? *scan : ReadFrameHeaderWithVips(file, frame);
  // As in Decode, the container's orientation overrides only the libvips header.
  if (!scan) {
    if (const auto left = ContainerOrientation(file, frame)) header.orientation = *left;
  }
  if (header.orientation >= 5) return {header.height, header.width};
  return {header.width, header.height};
}

}  // namespace

namespace {

TPictureBitmap Read(const std::filesystem::path& file, const TReadParams& params,
                    const TSizeWanted& size_wanted, TPictureSize* full_size) {
  CheckReadable(file, params.frame);
  try {
    TDecodedFrame frame = Decode(file, params, size_wanted);
    const bool turned = frame.orientation >= 5;
    if (full_size) {
      *full_size = turned ? TPictureSize{frame.full_height, frame.full_width}
                          : TPictureSize{frame.full_width, frame.full_height};
    }
    // Orientation 1 needs no move, so the decoded bitmap is moved out without a copy.
    if (frame.orientation == 1) return std::move(frame.bitmap);
    return OrientPicture(frame.bitmap, frame.orientation);
  } catch (const PictureReadError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw PictureReadError("Not enough memory to read picture \"" + file.string() + "\"");
  } catch (const std::exception& e) {
    throw PictureReadError(ReadFailureMessage(file, e.what()));
  }
}

}  // namespace

TPictureBitmap ReadPicture(const std::filesystem::path& file, const TReadParams& params,
                           TPictureSize* full_size) {
  return Read(file, params, {}, full_size);
}

TPictureBitmap ReadPicture(const std::filesystem::path& file, int frame,
                           const TSizeWanted& size_wanted, TPictureSize* full_size) {
  // The minimum sizes stay 0 here, because Decode replaces them with size_wanted's answer.
  TReadParams params;
  params.frame = frame;
  return Read(file, params, size_wanted, full_size);
}

TPictureSize ReadPictureSize(const std::filesystem::path& file, int frame) {
  CheckReadable(file, frame);
  try {
    return ReadUprightSize(file, frame);
  } catch (const PictureReadError&) {
    throw;
  } catch (const std::exception& e) {
    throw PictureReadError(ReadFailureMessage(file, e.what()));
  }
}

std::string ReadFailureMessage(const std::filesystem::path& file, const std::string& reason) {
  return "Cannot read picture \"" + file.string() + "\": " + reason;
}

std::string ReadFailureReason(const std::string& message, const std::filesystem::path& file) {
  // The prefix is the message with an empty reason. Only a longer message that starts with it is
  // cut, so a bare prefix comes back whole.
  const std::string prefix = ReadFailureMessage(file, "");
  if (message.size() > prefix.size() && message.compare(0, prefix.size(), prefix) == 0) {
    return message.substr(prefix.size());
  }
  return message;
}

}  // namespace velliro
