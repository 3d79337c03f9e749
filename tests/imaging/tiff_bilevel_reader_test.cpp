/*
 * Checks the fast bilevel TIFF decoder against the general vips-based reader. Test files are
 * written with libtiff from a PageSpec that varies compression, photometric sense, fill order,
 * strip size and the orientation tag. Each page carries a pattern marking its page number and its
 * corners. The first test decodes both frames of two-page files with both readers and demands
 * identical row bytes, orientation and size, then checks the header and the upright size. The
 * second feeds files the fast path must decline (an empty result) and confirms that the public
 * reader still handles them as before.
 */
#include "imaging/tiff_bilevel_reader.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/picture_reader.h"
#include "imaging/vips_frame_reader.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using fixtures::TempFolder;

// The defaults describe a 70x20 G4 min-is-white page in one strip, high bit first, orientation 1.
// Cases fill the fields in declaration order.
struct PageSpec {
  int width = 70;
  int height = 20;
  std::uint16_t compression = COMPRESSION_CCITTFAX4;
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  std::uint16_t fill_order = FILLORDER_MSB2LSB;
  std::uint32_t rows_per_strip = 20;
  std::uint16_t orientation = 1;
};

// Black left third, one black pixel at the top right, and page number k as a black
// square of k + 1 pixels near the middle, so pages and turns are told apart.
bool IsBlack(int x, int y, int width, int page) {
  // For a width of 70: black where x < 23, at (69, 0), and in a square from (35, 2) to (35 + k, 2
  // + k). Page 0 therefore marks one pixel and page 1 a 2x2 block.
  const int mid = width / 2;
  return x < width / 3 || (x == width - 1 && y == 0) ||
         (x >= mid && x <= mid + page && y >= 2 && y <= 2 + page);
}

// Writes the pages with libtiff itself, packed rows in the photometric's own sense.
void WriteTiff(const std::filesystem::path& file, const std::vector<PageSpec>& pages) {
  TIFF* tif = TIFFOpen(file.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const PageSpec& p = pages[k];
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(p.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(p.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(tif, TIFFTAG_FILLORDER, p.fill_order);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.rows_per_strip);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, p.orientation);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // (width + 7) / 8 bytes per row; 9 pixels need 2 bytes, and the fill below keeps the 7 unused
    // bits zero.
    std::vector<std::uint8_t> row((p.width + 7) / 8);
    for (int y = 0; y < p.height; ++y) {
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < p.width; ++x) {
        // A set bit means black under min-is-white and white under min-is-black, so the bit is set
        // when blackness matches min-is-white.
        const bool one = IsBlack(x, y, p.width, static_cast<int>(k)) ==
                         (p.photometric == PHOTOMETRIC_MINISWHITE);
        // Pixel 0 goes to the high bit of byte 0; x = 9 sets 0x40 in byte 1.
        if (one) row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
      }
      ASSERT_EQ(TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0), 1);
    }
    ASSERT_TRUE(TIFFWriteDirectory(tif));
  }
  TIFFClose(tif);
}

// Row bytes equal, padding bits included, so stray bits past the last pixel show up.
::testing::AssertionResult SameRows(const TPictureBitmap& a, const TPictureBitmap& b) {
  if (a.PixelFormat() != b.PixelFormat() || a.Width() != b.Width() || a.Height() != b.Height()) {
    return ::testing::AssertionFailure() << "format or size differs";
  }
  for (int y = 0; y < a.Height(); ++y) {
    // memcmp over RowBytes compares whole stored rows, so differing padding bits fail the match
    // too.
    if (std::memcmp(a.Row(y), b.Row(y), a.RowBytes()) != 0) {
      return ::testing::AssertionFailure() << "row " << y << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(DecodeBilevelTiff, MatchesTheGeneralReaderBitForBit) {
  TempFolder dir;
  struct Case {
    const char* why;
    PageSpec page;
  };
  const Case cases[] = {
      {"G4, min-is-white, one strip", {}},
      {"uncompressed min-is-black in strips of 3",
       {70, 20, COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, FILLORDER_MSB2LSB, 3, 1}},
      {"LZW, low bit first, whole bytes, turned",
       {64, 20, COMPRESSION_LZW, PHOTOMETRIC_MINISWHITE, FILLORDER_LSB2MSB, 7, 6}},
      {"PackBits, 9 wide, one row per strip, mirrored",
       {9, 5, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, FILLORDER_MSB2LSB, 1, 4}},
      {"G3, invalid orientation",
       {70, 20, COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, FILLORDER_MSB2LSB, 20, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto file = dir / "scan.tif";
    // The two pages share one spec; only IsBlack's page number tells them apart.
    WriteTiff(file, {c.page, c.page});
    for (int frame : {0, 1}) {
      SCOPED_TRACE(frame);
      const auto fast = DecodeBilevelTiff(file, frame);
      ASSERT_TRUE(fast.has_value());
      const TDecodedFrame general = DecodeFrameWithVips(file, frame, 0, 0);
      EXPECT_TRUE(SameRows(fast->bitmap, general.bitmap));
      EXPECT_EQ(fast->orientation, general.orientation);
      EXPECT_EQ(fast->full_width, c.page.width);
      EXPECT_EQ(fast->full_height, c.page.height);
      // The general reader could be wrong the same way; the pattern itself says not.
      const TPictureBitmap& b = fast->bitmap;
      // In the decoded bitmap a clear bit is black. At (width/2 + 1, 3) only page 1's 2x2 square
      // is black, so the bit is set (white) just for frame 0.
      EXPECT_FALSE(b.GetBit(0, 1));
      EXPECT_FALSE(b.GetBit(c.page.width - 1, 0));
      EXPECT_TRUE(b.GetBit(c.page.width - 1, 1));
      EXPECT_EQ(b.GetBit(c.page.width / 2 + 1, 3), frame == 0);
    }
    const auto header = ReadBilevelTiffHeader(file, 1);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->frame_count, 2);
    // Orientations above 8 are outside TIFF's range and are reported as 1, as in the G3 case with
    // tag 9.
    EXPECT_EQ(header->orientation, c.page.orientation <= 8 ? c.page.orientation : 1);
    const TPictureSize upright = ReadPictureSize(file, 1);
    // Orientations 5 to 8 swap the axes, so the upright width is the stored height; the LZW case
    // with orientation 6 on a 64x20 page gives width 20.
    const bool turned = header->orientation >= 5;
    EXPECT_EQ(upright.width, turned ? c.page.height : c.page.width);
  }
}

TEST(DecodeBilevelTiff, LeavesEverythingElseToTheGeneralReader) {
  TempFolder dir;
  WriteTiff(dir / "scan.tif", {PageSpec{}});
  fixtures::BilevelPage(70, 20).tiffsave((dir / "grey.tif").c_str());  // 8-bit grey
  fixtures::BilevelPage(70, 20).pngsave((dir / "scan.png").c_str(),
                                        vips::VImage::option()->set("bitdepth", 1));
  fixtures::WriteBytes(dir / "empty.tif", "");

  // Strip data overwritten with noise, the directory intact.
  const auto noisy = dir / "noisy.tif";
  // With the default 20 rows per strip this page has several strips; only strip 0 is damaged.
  WriteTiff(noisy, {PageSpec{2480, 200}});
  std::uint64_t offset = 0, bytes = 0;
  {
    TIFF* tif = TIFFOpen(noisy.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    offset = TIFFGetStrileOffset(tif, 0);
    bytes = TIFFGetStrileByteCount(tif, 0);
    TIFFClose(tif);
  }
  std::string data = fixtures::ReadBytes(noisy);
  std::uint32_t seed = 12345;
  // Overwrites the last three quarters of strip 0, so the decoder meets valid data first and
  // garbage after it.
  for (std::uint64_t i = offset + bytes / 4; i < offset + bytes; ++i) {
    // A fixed-seed linear congruential generator gives the same noise on every run; the top byte
    // of each state is written.
    seed = seed * 1664525u + 1013904223u;
    data[i] = static_cast<char>(seed >> 24);
  }
  fixtures::WriteBytes(noisy, data);

  // The file has a single page, so frame 1 and frame -1 are both out of range.
  EXPECT_FALSE(DecodeBilevelTiff(dir / "scan.tif", 1)) << "no such frame";
  EXPECT_FALSE(DecodeBilevelTiff(dir / "scan.tif", -1));
  EXPECT_FALSE(DecodeBilevelTiff(dir / "grey.tif", 0));
  EXPECT_FALSE(ReadBilevelTiffHeader(dir / "grey.tif", 0));
  EXPECT_FALSE(DecodeBilevelTiff(dir / "scan.png", 0));
  EXPECT_FALSE(DecodeBilevelTiff(dir / "empty.tif", 0));
  EXPECT_FALSE(DecodeBilevelTiff(noisy, 0));
  EXPECT_FALSE(DecodeBilevelTiff(dir / "missing.tif", 0));

  // Through the public reader these still read, or fail as before.
  EXPECT_EQ(ReadPicture(dir / "grey.tif", {}).PixelFormat(), TPixelFormat::pf1g);
  EXPECT_THROW(ReadPicture(dir / "scan.tif", {1, 0, 0}), PictureReadError);
  EXPECT_THROW(ReadPicture(dir / "empty.tif", {}), PictureReadError);
}

}  // namespace
}  // namespace velliro
