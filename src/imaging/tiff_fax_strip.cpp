/*
 * Takes the single compressed strip of a CCITT Group 3 or Group 4 TIFF frame out with libtiff,
 * without decoding it. It also returns what is needed to pass the strip on: size, orientation,
 * photometric sense and the Group 3 options. Every failed check returns nothing, so the caller can
 * read the frame another way. libtiff errors only set a flag, which is checked after the open, the
 * directory change and the raw read.
 */
#include "imaging/tiff_fax_strip.h"

#include <tiffio.h>

#include <cstdarg>
#include <memory>

#include "imaging/decoded_frame.h"

namespace velliro {
namespace {

int OnError(TIFF*, void* user_data, const char*, const char*, va_list) {
  *static_cast<bool*>(user_data) = true;
  // Returning 1 lets libtiff continue; the flag decides the outcome.
  return 1;
}

int Quietly(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

}  // namespace

std::optional<TTiffFaxStrip> ReadTiffFaxStrip(const std::filesystem::path& file, int frame,
                                              bool want_group4) {
  bool failed = false;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return std::nullopt;
  TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &failed);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Quietly, nullptr);
  const std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpenExt(file.c_str(), "r", options));
  TIFFOpenOptionsFree(options);
  // frame < 0 is refused before the cast to tdir_t.
  if (!tif || failed || frame < 0) return std::nullopt;
  TIFF* t = tif.get();
  if (!TIFFSetDirectory(t, static_cast<tdir_t>(frame)) || failed) return std::nullopt;

  std::uint16_t compression = 0, bits = 0, samples = 0, photometric = 0, fill_order = 1;
  std::uint16_t orientation = 1;
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(t, TIFFTAG_COMPRESSION, &compression)) return std::nullopt;
  // The frame must use exactly the requested scheme; a Group 3 frame asked for as Group 4 gives
  // nothing.
  if (compression != (want_group4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_CCITTFAX3)) {
    return std::nullopt;
  }
  if (!TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits) || bits != 1) return std::nullopt;
  if (!TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples) || samples != 1) {
    return std::nullopt;
  }
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric) ||
      (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK)) {
    return std::nullopt;
  }
  // The page must be a single untiled strip, so the raw bytes are the whole coded page.
  if (TIFFIsTiled(t) || TIFFNumberOfStrips(t) != 1) return std::nullopt;
  if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height)) {
    return std::nullopt;
  }
  // Sizes must fit in int, and their product must stay within kMaxDecodedPixels.
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
      static_cast<long long>(width) * height > kMaxDecodedPixels) {
    return std::nullopt;
  }
  // Both default to 1 when the tag is absent.
  TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fill_order);
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orientation);

  TTiffFaxStrip strip;
  strip.width = static_cast<int>(width);
  strip.height = static_cast<int>(height);
  strip.group4 = want_group4;
  strip.black_is_1 = photometric == PHOTOMETRIC_MINISBLACK;
  // Values outside 1..8 count as upright.
  strip.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
  if (want_group4) {
    std::uint32_t g4_options = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_GROUP4OPTIONS, &g4_options);
    // Uncompressed mode inside the code stream is refused for both schemes.
    if (g4_options & GROUP4OPT_UNCOMPRESSED) return std::nullopt;
  } else {
    std::uint32_t g3_options = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_GROUP3OPTIONS, &g3_options);
    if (g3_options & GROUP3OPT_UNCOMPRESSED) return std::nullopt;
    // The 2D encoding and fill-bit flags are passed along for whoever decodes the strip.
    strip.two_dimensional = (g3_options & GROUP3OPT_2DENCODING) != 0;
    strip.byte_aligned = (g3_options & GROUP3OPT_FILLBITS) != 0;
  }

  const tmsize_t size = static_cast<tmsize_t>(TIFFGetStrileByteCount(t, 0));
  // A coded page is never larger than a few times its raw bits; more means a forged count.
  const long long limit = static_cast<long long>((width + 7) / 8) * height * 4 + 4096;
  // A zero or negative byte count is refused as well.
  if (size <= 0 || size > limit) return std::nullopt;
  strip.data.resize(static_cast<std::size_t>(size));
  // A short read, or any error during the read, gives nothing.
  if (TIFFReadRawStrip(t, 0, strip.data.data(), size) != size || failed) return std::nullopt;
  // The PDF filter reads the first pixel from the most significant bit.
  if (fill_order == FILLORDER_LSB2MSB) TIFFReverseBits(strip.data.data(), size);
  return strip;
}

}  // namespace velliro
