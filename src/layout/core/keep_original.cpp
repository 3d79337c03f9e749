#include "layout/core/keep_original.h"

#include <fstream>
#include <utility>
#include <vector>

#include "common/fit_size.h"
#include "layout/core/prepare_cell.h"
#include "pdf/kept_image.h"

namespace velliro {
namespace {

// A file that starts like a JPEG, read whole; nothing for any other file.
std::optional<std::vector<std::uint8_t>> ReadJpegFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  // Larger files are not worth the risk of holding twice; they are re-coded as before.
  if (size < 4 || size > (std::streamoff{1} << 30)) return std::nullopt;
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  if (bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return std::nullopt;
  return bytes;
}

// The placed size of a picture of stored size width x height when it keeps its pixels;
// nothing when it would be shrunk and loses pixels.
std::optional<TPictureSize> PlacedAtOwnSize(int width, int height, int orientation, int angle,
                                            int cell_width, int cell_height, int quality) {
  const bool swap = (orientation >= 5) != (angle == 90 || angle == 270);
  const TPictureSize full = swap ? TPictureSize{height, width} : TPictureSize{width, height};
  TPictureSize placed = full;
  FitSize(cell_width, cell_height, placed.width, placed.height);
  const TPictureSize kept = KeptPixelSize(full, placed.width, placed.height, quality);
  if (kept.width != full.width || kept.height != full.height) return std::nullopt;
  return placed;
}

}  // namespace

std::optional<KeptPicture> KeepOriginalData(const std::filesystem::path& file, int frame, int angle,
                                            int cell_width, int cell_height, int quality,
                                            Compression compression) {
  if (cell_width < 1 || cell_height < 1 || file.empty()) return std::nullopt;
  angle = ((angle % 360) + 360) % 360;
  if (angle % 90 != 0) return std::nullopt;
  try {
    if (compression == Compression::JPEG) {
      if (frame != 0) return std::nullopt;
      auto bytes = ReadJpegFile(file);
      if (!bytes) return std::nullopt;
      const auto info = InspectJpeg(bytes->data(), bytes->size());
      if (!info) return std::nullopt;
      const auto placed = PlacedAtOwnSize(info->width, info->height, info->orientation, angle,
                                          cell_width, cell_height, quality);
      if (!placed) return std::nullopt;
      return KeptPicture{EmbedJpegData(std::move(*bytes), *info, angle), placed->width,
                         placed->height};
    }
    if (compression == Compression::G4 || compression == Compression::G3TwoD) {
      auto strip = ReadTiffFaxStrip(file, frame, compression == Compression::G4);
      if (!strip) return std::nullopt;
      const auto placed = PlacedAtOwnSize(strip->width, strip->height, strip->orientation, angle,
                                          cell_width, cell_height, quality);
      if (!placed) return std::nullopt;
      return KeptPicture{EmbedFaxStrip(std::move(*strip), angle), placed->width, placed->height};
    }
  } catch (const std::exception&) {
    // Out of memory or temporary files: the usual way will say what is wrong.
  }
  return std::nullopt;
}

}  // namespace velliro
