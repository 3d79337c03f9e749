#include "imaging/tiff_bilevel_reader.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace velliro {
namespace {

// Messages go nowhere: any trouble sends the frame to the general reader, which reports it.
struct TiffTrouble {
  bool errors = false;
  bool decode_warnings = false;
  bool decoding = false;
};

int OnError(TIFF*, void* user_data, const char*, const char*, va_list) {
  static_cast<TiffTrouble*>(user_data)->errors = true;
  return 1;
}

int OnWarning(TIFF*, void* user_data, const char*, const char*, va_list) {
  auto* trouble = static_cast<TiffTrouble*>(user_data);
  // Unknown tags warn while the directory is read and are harmless; a warning while
  // pixels are decoded means damaged data.
  if (trouble->decoding) trouble->decode_warnings = true;
  return 1;
}

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle OpenTiff(const std::filesystem::path& file, TiffTrouble& trouble) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &trouble);
  TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &trouble);
  TiffHandle tif(TIFFOpenExt(file.c_str(), "r", options));
  TIFFOpenOptionsFree(options);
  return tif;
}

struct BilevelLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool min_is_white = false;
  int orientation = 1;
};

// The frame's layout when it is one this reader handles: 1 bit, one sample, grey, strips.
bool SelectBilevelFrame(TIFF* tif, int frame, const TiffTrouble& trouble, BilevelLayout& out) {
  if (frame < 0 || !TIFFSetDirectory(tif, static_cast<tdir_t>(frame)) || trouble.errors) {
    return false;
  }
  std::uint16_t bits = 0, samples = 0, photometric = 0, orientation = 1;
  if (!TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) || bits != 1) return false;
  if (!TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) || samples != 1) return false;
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  if (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) return false;
  if (TIFFIsTiled(tif)) return false;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &out.width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &out.height)) {
    return false;
  }
  if (out.width == 0 || out.height == 0 || out.width > 0x7FFFFFFF || out.height > 0x7FFFFFFF) {
    return false;
  }
  if (static_cast<long long>(out.width) * out.height > kMaxDecodedPixels) return false;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  out.min_is_white = photometric == PHOTOMETRIC_MINISWHITE;
  // Out-of-range values, which some scanners write, count as upright.
  out.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
  return !trouble.errors;
}

TFrameHeader HeaderOf(TIFF* tif, const BilevelLayout& layout) {
  TFrameHeader header;
  header.width = static_cast<int>(layout.width);
  header.height = static_cast<int>(layout.height);
  header.orientation = layout.orientation;
  header.frame_count = static_cast<int>(TIFFNumberOfDirectories(tif));
  header.format = "tiff";
  return header;
}

// Turns a decoded row so that 1 is white, with the bits past the last pixel cleared as
// the rest of the program writes them.
void FinishRow(std::uint8_t* row, std::size_t row_bytes, bool invert, int width) {
  if (invert) {
    std::size_t x = 0;
    for (; x + 8 <= row_bytes; x += 8) {
      std::uint64_t v;
      std::memcpy(&v, row + x, 8);
      v = ~v;
      std::memcpy(row + x, &v, 8);
    }
    for (; x < row_bytes; ++x) row[x] = static_cast<std::uint8_t>(~row[x]);
  }
  const int tail = width & 7;
  if (tail)
    row[row_bytes - 1] = static_cast<std::uint8_t>(row[row_bytes - 1] & (0xFF << (8 - tail)));
}

}  // namespace

std::optional<TFrameHeader> ReadBilevelTiffHeader(const std::filesystem::path& file, int frame) {
  TiffTrouble trouble;
  const TiffHandle tif = OpenTiff(file, trouble);
  BilevelLayout layout;
  if (!tif || !SelectBilevelFrame(tif.get(), frame, trouble, layout)) return std::nullopt;
  return HeaderOf(tif.get(), layout);
}

std::optional<TDecodedFrame> DecodeBilevelTiff(const std::filesystem::path& file, int frame) {
  TiffTrouble trouble;
  const TiffHandle tif = OpenTiff(file, trouble);
  BilevelLayout layout;
  if (!tif || !SelectBilevelFrame(tif.get(), frame, trouble, layout)) return std::nullopt;

  const int width = static_cast<int>(layout.width);
  const int height = static_cast<int>(layout.height);
  const std::size_t row_bytes = (layout.width + 7) / 8;
  if (static_cast<std::size_t>(TIFFScanlineSize64(tif.get())) != row_bytes) return std::nullopt;

  TDecodedFrame decoded;
  decoded.bitmap = TPictureBitmap(width, height, TPixelFormat::pf1g);
  trouble.decoding = true;
  // Row by row straight into the bitmap: no strip buffer, no second copy of the page.
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = decoded.bitmap.Row(y);
    if (TIFFReadScanline(tif.get(), row, static_cast<std::uint32_t>(y), 0) != 1)
      return std::nullopt;
    if (trouble.errors || trouble.decode_warnings) return std::nullopt;
    FinishRow(row, row_bytes, layout.min_is_white, width);
  }
  decoded.orientation = layout.orientation;
  decoded.full_width = width;
  decoded.full_height = height;
  return decoded;
}

}  // namespace velliro
