/*
 * Uses libtiff as an independent decoder. RoundTrip writes the coded bytes as the single raw strip
 * of an in-memory TIFF, with fields set by a function the caller passes in. It then closes the
 * file, reopens the same bytes and reads the strip back decoded. DecodeFax describes a bilevel
 * CCITT image, while DecodeLzw and DecodeRunLength describe one row of 8-bit samples, so the strip
 * decodes to exactly the given size. Any libtiff failure, or a decoded length other than the one
 * expected, gives nullopt.
 */
#include "pdf/encoders/tiff_oracle_helpers.h"

#include <tiffio.h>

#include "pdf/encoders/memory_tiff.h"

namespace velliro::testing {
namespace {

// libtiff reports through global handlers; the oracle only needs the return codes.
void Silence() {
  // The static initialiser runs once, on the first call, however many tests call this.
  static const bool done = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)done;
}

// Writes one raw strip and reads it back decoded.
template <typename SetFields>
std::optional<std::vector<std::uint8_t>> RoundTrip(const std::vector<std::uint8_t>& data,
                                                   std::size_t decoded_size, SetFields set_fields) {
  Silence();
  MemoryTiff file;
  TIFF* out = file.Open("w");
  if (out == nullptr) return std::nullopt;
  set_fields(out);
  std::vector<std::uint8_t> raw = data;
  if (raw.empty()) raw.push_back(0);  // libtiff will not write an empty strip
  const bool written =
      TIFFWriteRawStrip(out, 0, raw.data(), static_cast<tmsize_t>(raw.size())) >= 0;
  // Closing writes out the directory, which the reopened file needs to find the strip.
  TIFFClose(out);
  if (!written) return std::nullopt;

  TIFF* in = file.Open("r");
  if (in == nullptr) return std::nullopt;
  std::vector<std::uint8_t> decoded(decoded_size);
  const tmsize_t got =
      TIFFReadEncodedStrip(in, 0, decoded.data(), static_cast<tmsize_t>(decoded.size()));
  TIFFClose(in);
  // A short read counts as failure, so a stream that stops early never passes.
  if (got != static_cast<tmsize_t>(decoded_size)) return std::nullopt;
  return decoded;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeFax(const std::vector<std::uint8_t>& data,
                                                   FaxKind kind, int width, int rows) {
  // Rows are packed to whole bytes with no padding, the layout BilevelImage::Packed produces.
  const auto row_bytes = static_cast<std::size_t>((width + 7) / 8);
  return RoundTrip(data, row_bytes * static_cast<std::size_t>(rows), [&](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(rows));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    // All rows go in one strip, matching the single strip RoundTrip writes.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rows));
    // MINISWHITE makes a 1 bit black, as Set stores it, and MSB2LSB puts the leftmost pixel in the
    // high bit.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (kind == FaxKind::G4) {
      TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
      TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
      TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
    }
  });
}

namespace {

void SetByteRowFields(TIFF* tif, std::size_t size, std::uint16_t compression) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(size));
  // One row whose width is the byte count, so the single strip holds exactly size bytes.
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1u);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeLzw(const std::vector<std::uint8_t>& data,
                                                   std::size_t size) {
  return RoundTrip(data, size, [&](TIFF* tif) { SetByteRowFields(tif, size, COMPRESSION_LZW); });
}

std::optional<std::vector<std::uint8_t>> DecodeRunLength(const std::vector<std::uint8_t>& data,
                                                         std::size_t size) {
  return RoundTrip(data, size,
                   [&](TIFF* tif) { SetByteRowFields(tif, size, COMPRESSION_PACKBITS); });
}

}  // namespace velliro::testing
