/*
 * Decodes a run of consecutive TIFF pages with libtiff in one forward pass, going from each
 * directory to the next with TIFFReadDirectory. Each page must pass the size limits and
 * IsPlainPage before its pixels are read through libtiff's RGBA reader. Those pixels are packed
 * into 8-bit RGB rows for TBitmapAssembler. A libtiff error, which OnError records in a flag given
 * through the open options, or any rejected page throws PictureReadError and discards the pages
 * read so far.
 */
#include "imaging/tiff_batch_reader.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

#include "imaging/frame_to_bitmap.h"
#include "imaging/picture_reader.h"
#include "imaging/picture_time_limit.h"

namespace velliro {
namespace {

// Pixels of all the pages of one call; pages of different sizes may follow a small first.
constexpr long long kMaxBatchPixels = 1LL << 24;

// Messages go nowhere: any trouble sends the pages to the page-by-page reader.
int OnError(TIFF*, void* user_data, const char*, const char*, va_list) {
  *static_cast<bool*>(user_data) = true;
  // Returning 1 lets libtiff carry on; the flag is checked after each libtiff call instead.
  return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  // Closes the handle when the unique_ptr goes out of scope, on throws as well.
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

[[noreturn]] void GiveUp(const std::filesystem::path& file, const char* why) {
  throw PictureReadError("Picture \"" + file.string() + "\": " + why);
}

// Whether the current page is one this reader turns into exactly what libvips would.
bool IsPlainPage(TIFF* tif) {
  std::uint16_t photometric = 0, bits = 0, samples = 0, extra = 0, orientation = 1;
  std::uint16_t* extra_types = nullptr;
  std::uint32_t icc_size = 0;
  void* icc = nullptr;
  // Photometric has no default, so a page without it is not plain.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  // Extra samples such as alpha are read with their type list; any extra sample at all rejects the
  // page below.
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extra_types);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  // A non-empty embedded profile rejects the page.
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &icc_size, &icc) && icc_size > 0) return false;
  // Only orientation 1 passes.
  if (extra != 0 || orientation != 1) return false;
  // Deeper or odd sample sizes are scaled to 8 bits by libtiff and libvips in their own
  // ways; those pages are left to libvips.
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      return samples == 1 && (bits == 1 || bits == 8);
    case PHOTOMETRIC_PALETTE:
      // Palette indexes of 1, 2, 4 or 8 bits.
      return samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
    case PHOTOMETRIC_RGB:
      return samples == 3 && bits == 8;
    default:
      return false;
  }
}

}  // namespace

std::vector<TDecodedFrame> DecodeTiffPages(const std::filesystem::path& file, int first,
                                           int count) {
  bool failed = false;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) GiveUp(file, "out of memory");
  // OnError sets failed during the open and during every later libtiff call on this handle.
  TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &failed);
  TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, nullptr);
  const std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpenExt(file.c_str(), "r", options));
  // The options are only needed by TIFFOpenExt and are freed right after it, before any check that
  // throws.
  TIFFOpenOptionsFree(options);
  if (!tif || failed) GiveUp(file, "cannot open");
  // first < 0 is refused before the cast to tdir_t.
  if (first < 0 || !TIFFSetDirectory(tif.get(), static_cast<tdir_t>(first)) || failed) {
    GiveUp(file, "no such page");
  }

  std::vector<TDecodedFrame> pages;
  long long total_pixels = 0;
  std::vector<std::uint32_t> raster;
  std::vector<std::uint8_t> rgb;
  for (int k = 0; k < count; ++k) {
    CheckPictureTime(file);
    // The first page of the batch is the directory set above; each later page reads the next
    // directory, so the whole batch is a single pass.
    if (k > 0 && (!TIFFReadDirectory(tif.get()) || failed)) GiveUp(file, "page missing");
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0 ||
        static_cast<long long>(width) * height > kMaxDecodedPixels / 8) {
      GiveUp(file, "unusual page size");
    }
    total_pixels += static_cast<long long>(width) * height;
    // The total runs across pages. Two 4000 x 3000 pages make 24,000,000 pixels, over 2^24 =
    // 16,777,216, so the second page throws.
    if (total_pixels > kMaxBatchPixels) GiveUp(file, "pages too large to read together");
    if (!IsPlainPage(tif.get())) GiveUp(file, "page not plain");
    // raster and rgb are reused from page to page and only grow.
    raster.resize(static_cast<std::size_t>(width) * height);
    // The final 1 makes libtiff stop at the first error rather than go on with the rest of the
    // page.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT,
                                   1) ||
        failed) {
      GiveUp(file, "damaged page");
    }
    // Lossless pages: pure black and white comes out as a 1-bit bitmap, as from libvips.
    TBitmapAssembler assembler({static_cast<int>(width), static_cast<int>(height), 3, false});
    rgb.resize(static_cast<std::size_t>(width) * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
      const std::uint32_t* row = raster.data() + static_cast<std::size_t>(y) * width;
      for (std::uint32_t x = 0; x < width; ++x) {
        // Each raster entry packs R, G, B and A; the alpha is dropped because plain pages have no
        // extra samples.
        rgb[3 * x] = static_cast<std::uint8_t>(TIFFGetR(row[x]));
        rgb[3 * x + 1] = static_cast<std::uint8_t>(TIFFGetG(row[x]));
        rgb[3 * x + 2] = static_cast<std::uint8_t>(TIFFGetB(row[x]));
      }
      // One row per call, so only a single RGB row is held at a time.
      assembler.AddRows(rgb.data(), rgb.size(), 1);
    }
    TDecodedFrame& page = pages.emplace_back();
    page.bitmap = assembler.Finish();
    page.full_width = static_cast<int>(width);
    page.full_height = static_cast<int>(height);
  }
  return pages;
}

}  // namespace velliro
