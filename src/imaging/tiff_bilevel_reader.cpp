#include "imaging/tiff_bilevel_reader.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// Copies decoded rows into the bitmap so that 1 is white, with the bits past the last
// pixel cleared as the rest of the program writes them.
void CopyRows(const std::uint8_t* rows, std::size_t row_bytes, int first, int count,
              bool invert, int width, TPictureBitmap& bitmap) {
  const std::uint8_t flip = invert ? 0xFF : 0x00;
  const int tail = width & 7;
  const auto last_mask = static_cast<std::uint8_t>(tail ? 0xFF << (8 - tail) : 0xFF);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* src = rows + row_bytes * static_cast<std::size_t>(i);
    std::uint8_t* dst = bitmap.Row(first + i);
    if (!invert) {
      std::memcpy(dst, src, row_bytes);
    } else {
      std::size_t x = 0;
      for (; x + 8 <= row_bytes; x += 8) {
        std::uint64_t v;
        std::memcpy(&v, src + x, 8);
        v = ~v;
        std::memcpy(dst + x, &v, 8);
      }
      for (; x < row_bytes; ++x) dst[x] = static_cast<std::uint8_t>(src[x] ^ flip);
    }
    dst[row_bytes - 1] = static_cast<std::uint8_t>(dst[row_bytes - 1] & last_mask);
  }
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
  std::uint32_t rows_per_strip = 0;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
  if (rows_per_strip == 0 || rows_per_strip > layout.height) rows_per_strip = layout.height;
  const std::uint32_t strips = TIFFNumberOfStrips(tif.get());
  if (strips != (layout.height + rows_per_strip - 1) / rows_per_strip) return std::nullopt;

  TDecodedFrame decoded;
  decoded.bitmap = TPictureBitmap(width, height, TPixelFormat::pf1g);
  std::vector<std::uint8_t> strip(row_bytes * rows_per_strip);
  trouble.decoding = true;
  for (std::uint32_t s = 0; s < strips; ++s) {
    const int first = static_cast<int>(s * rows_per_strip);
    const int rows = std::min(static_cast<int>(rows_per_strip), height - first);
    const tmsize_t want = static_cast<tmsize_t>(row_bytes) * rows;
    if (TIFFReadEncodedStrip(tif.get(), s, strip.data(), want) != want) return std::nullopt;
    if (trouble.errors || trouble.decode_warnings) return std::nullopt;
    CopyRows(strip.data(), row_bytes, first, rows, layout.min_is_white, width, decoded.bitmap);
  }
  decoded.orientation = layout.orientation;
  decoded.full_width = width;
  decoded.full_height = height;
  return decoded;
}

}  // namespace velliro
