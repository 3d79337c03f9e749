// Frames of multi-frame files read in batches come out exactly as when read one by one.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <string>
#include <vips/vips8>

#include "imaging/frame_batch_cache.h"
#include "imaging/vips_frame_reader.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using fixtures::TempFolder;
using vips::VImage;

// `pages` pages of width x height, each different, stacked as libvips writes them.
VImage Pages(int pages, int width, int height, const std::function<VImage(int)>& page) {
  // Each page is built by the caller's function, so every page can differ by its index.
  std::vector<VImage> all;
  for (int p = 0; p < pages; ++p) all.push_back(page(p));
  // Joining one image across stacks the pages top to bottom into one tall image.
  VImage tall = VImage::arrayjoin(all, VImage::option()->set("across", 1));
  // The page height tells libvips savers where one page ends, so the tall image is written as that
  // many separate pages.
  tall.set("page-height", height);
  (void)width;
  return tall;
}

// Pages libvips does not write: 4-bit palette or 8-bit white-is-zero grey, 16 x 12.
void WriteTiffPages(const std::filesystem::path& file, int pages, bool palette) {
  // libtiff is used directly because libvips does not write 4-bit palette or white-is-zero pages.
  TIFF* tif = TIFFOpen(file.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  const int bits = palette ? 4 : 8;
  std::vector<std::uint16_t> red(16), green(16), blue(16);
  for (int i = 0; i < 16; ++i) {
    // Each channel steps by 4369, so index 15 reaches 15 × 4369 = 65535, the full 16-bit range;
    // green runs the other way and blue is shuffled so entries differ.
    red[i] = static_cast<std::uint16_t>(i * 4369);
    green[i] = static_cast<std::uint16_t>((15 - i) * 4369);
    blue[i] = static_cast<std::uint16_t>((i * 7 % 16) * 4369);
  }
  for (int p = 0; p < pages; ++p) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 12);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISWHITE);
    if (palette) TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    // Marking every directory as a page with its number and the total makes the file a proper
    // multi-page document.
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, p, pages);
    // A row of 16 pixels is 8 bytes at 4 bits per pixel and 16 bytes at 8 bits.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(16 * bits / 8));
    for (int y = 0; y < 12; ++y) {
      // The page index enters every byte, so no two pages hold the same pixels.
      for (std::size_t x = 0; x < row.size(); ++x)
        row[x] = static_cast<std::uint8_t>(x * 37 + y * 11 + p * 5);
      TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    // Writing the directory closes this page; the next loop pass then fills a new one.
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

::testing::AssertionResult SameBitmap(const TPictureBitmap& a, const TPictureBitmap& b) {
  // A size or format mismatch is reported before rows are compared, as memcmp would otherwise run
  // past a shorter row.
  if (a.PixelFormat() != b.PixelFormat() || a.Width() != b.Width() || a.Height() != b.Height()) {
    return ::testing::AssertionFailure() << "format or size differ";
  }
  for (int y = 0; y < a.Height(); ++y) {
    // Whole rows are compared, padding bytes included, so stray bits in the padding count as a
    // difference too.
    if (std::memcmp(a.Row(y), b.Row(y), a.RowBytes()) != 0) {
      return ::testing::AssertionFailure() << "row " << y << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

// Forty small pages of one size, in several TIFF flavours and a GIF, so every frame after the
// first can come from a batch.
TEST(FrameBatchTest, BatchedFramesEqualFramesReadAlone) {
  fixtures::StartVips();
  TempFolder dir;
  const int kPages = 40;
  const auto grey = [](int p) {
    return (VImage::xyz(16, 12)[0] * 9 + p * 5)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
  };
  const auto colour = [](int p) {
    return (fixtures::Quadrants(16, 12) + p * 3).cast(VIPS_FORMAT_UCHAR);
  };
  const auto bilevel = [](int p) {
    // The threshold moves with the page, p % 16, so each of the first sixteen pages has a
    // different black edge.
    return (VImage::xyz(16, 12)[0] > (p % 16))
        .ifthenelse(255, 0)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
  };
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
  };
  // Colour pages are LZW-compressed and bilevel pages Group 4 fax-compressed, so batches are
  // tested through compressed data as well as plain.
  const Case cases[] = {
      {"grey.tif", [&](const auto& f) { Pages(kPages, 16, 12, grey).tiffsave(f.c_str()); }},
      {"colour.tif",
       [&](const auto& f) {
         Pages(kPages, 16, 12, colour)
             .tiffsave(f.c_str(),
                       VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW));
       }},
      {"bilevel.tif",
       [&](const auto& f) {
         Pages(kPages, 16, 12, bilevel)
             .tiffsave(f.c_str(),
                       VImage::option()
                           ->set("bitdepth", 1)
                           ->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_CCITTFAX4));
       }},
      {"frames.gif", [&](const auto& f) { Pages(kPages, 16, 12, colour).gifsave(f.c_str()); }},
      {"palette.tif", [&](const auto& f) { WriteTiffPages(f, kPages, true); }},
      {"white-is-zero.tif", [&](const auto& f) { WriteTiffPages(f, kPages, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / c.name;
    c.write(file);
    // The first frame is never batched, so asking for it finds nothing waiting.
    EXPECT_FALSE(TakeBatchedFrame(file, 0)) << "frame 0 is read alone";
    for (int frame = 1; frame < kPages; ++frame) {
      SCOPED_TRACE(frame);
      // The header is asked for before the frame is taken, as a caller would do before decoding.
      const std::optional<TFrameHeader> header = BatchedFrameHeader(file, frame);
      std::optional<TDecodedFrame> batched = TakeBatchedFrame(file, frame);
      ASSERT_TRUE(header && batched) << "small frames of one size are read in batches";
      // The same frame read on its own is the reference every batched value must match.
      const TDecodedFrame alone = DecodeFrameWithVips(file, frame, 0, 0);
      EXPECT_EQ(header->width, alone.full_width);
      EXPECT_EQ(header->height, alone.full_height);
      EXPECT_EQ(header->frame_count, kPages);
      EXPECT_EQ(batched->orientation, alone.orientation);
      EXPECT_TRUE(SameBitmap(batched->bitmap, alone.bitmap));
      // Taking a frame removes it from the batch, so a second request must fall back to reading
      // alone.
      EXPECT_FALSE(TakeBatchedFrame(file, frame)) << "handed out once, then read alone";
    }
  }
}

}  // namespace
}  // namespace velliro
