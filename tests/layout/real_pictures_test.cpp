// Pictures that used to end a run, vanish or come out wrong: thin and tiny ones, alpha
// through a 16-bit profile, failures that must each be reported for what they are, and
// a picture over the decode cap.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <vips/vips8>

#include "imaging/decoded_frame.h"
#include "layout/core/conversion_run.h"
#include "layout_test_helpers.h"

namespace velliro {
namespace {
namespace fs = std::filesystem;
using namespace layout_test;
using vips::VImage;

// Runs one conversion on a single thread and collects warnings keyed by bare file name; a second
// warning for the same name replaces the first.
std::map<std::string, std::string> Convert(const ImageEntryVector& entries,
                                           const PageSettings& settings, const fs::path& pdf) {
  std::map<std::string, std::string> warnings;
  ConversionOptions options;
  options.threads = 1;
  options.warning = [&](const ImageEntry& entry, const std::string& reason) {
    warnings[entry.file.filename().string()] = reason;
  };
  RunConversion(entries, settings, pdf, options);
  return warnings;
}

TEST(RealPictures, ThinAndTinyPicturesAreAlwaysPlaced) {
  const fs::path dir = FreshDir("thin_pictures");
  // Sides such as 3 x 20000 fitted to a page shrink to under a point across. The checks below need
  // every box and image object to keep at least one unit in each direction.
  const std::vector<std::pair<int, int>> sizes = {{1, 1},     {1, 2000},  {2000, 1},
                                                  {3, 20000}, {20000, 3}, {120, 90}};
  ImageEntryVector entries;
  for (const auto& [w, h] : sizes) {
    const fs::path file = dir / (std::to_string(w) + "x" + std::to_string(h) + ".jpg");
    WritePicture(file, w, h, Fill::Quadrants, "Q=90");
    entries.Add({file});
  }
  WritePicture(dir / "strip.png", 5, 2000, Fill::Quadrants);
  entries.Add({dir / "strip.png"});

  struct Case {
    const char* why;
    PageSizeMode mode;
    int rows, columns, scale;
    std::size_t pages;
  };
  // Seven pictures give seven pages at one per page, a single page with 16 cells, or seven pages
  // at picture size.
  const Case cases[] = {{"A4, one per page", PageSizeMode::Paper, 1, 1, 100, 7},
                        {"A4, 4 x 4", PageSizeMode::Paper, 4, 4, 100, 1},
                        {"picture size at 10 %", PageSizeMode::PictureSize, 1, 1, 10, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PageSettings settings;
    settings.mode = c.mode;
    settings.rows = c.rows;
    settings.columns = c.columns;
    settings.scale = c.scale;
    const fs::path pdf = dir / "out.pdf";
    EXPECT_TRUE(Convert(entries, settings, pdf).empty());
    const auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), c.pages);
    std::size_t placed = 0;
    for (const PdfPage& page : pages) {
      for (const PlacedImage& image : page.images) {
        ++placed;
        EXPECT_GE(image.width, 1.0);
        EXPECT_GE(image.height, 1.0);
        EXPECT_GE(image.pixel_width, 1);
        EXPECT_GE(image.pixel_height, 1);
      }
    }
    // Counts placed images across all pages, so a picture skipped without a warning still fails
    // here.
    EXPECT_EQ(placed, static_cast<std::size_t>(entries.Count())) << "every picture placed";
  }
}

TEST(RealPictures, NearlyTransparentCornerOfASixteenBitPictureWithAProfileIsWhite) {
  const fs::path dir = FreshDir("alpha16");
  WritePicture(dir / "quadrants.png", 64, 48, Fill::Quadrants);
  // Converts the quadrants to 16-bit samples through an sRGB profile transform.
  const VImage colour16 =
      VImage::new_from_file((dir / "quadrants.png").c_str())
          .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
          .icc_transform("srgb", VImage::option()->set("input_profile", "srgb")->set("depth", 16));
  // Bands 0 and 1 of xyz hold each pixel's x and y; corner is 255 where both are below 16 and 0
  // elsewhere.
  const VImage xy = VImage::xyz(64, 48);
  const VImage corner = (xy[0] < 16) & (xy[1] < 16);
  // Nearly transparent (5 of 255): only a scaled alpha keeps it so.
  const VImage alpha16 =
      (65535.0 - corner * ((65535.0 - 5 * 257) / 255.0)).cast(VIPS_FORMAT_USHORT);
  // Alpha is 65535 outside the corner; inside it is 65535 - 255 × (65535 - 1285) / 255 = 1285,
  // which is 5 × 257, the 16-bit form of 5 out of 255.
  colour16.bandjoin(alpha16)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
      .pngsave((dir / "rgba16.png").c_str());

  PageSettings settings;
  settings.mode = PageSizeMode::PictureSize;
  settings.margin = 0;
  settings.compression = 5;
  EXPECT_TRUE(Convert(ImageEntryVector({{dir / "rgba16.png"}}), settings, dir / "out.pdf").empty());
  // Both renderers must agree; (5, 5) lies inside the 16 x 16 corner, above red.
  for (const std::string tool : {"mutool", "pdftoppm"}) {
    SCOPED_TRACE(tool);
    const Raster page = RenderPage(dir / "out.pdf", 1, tool);
    ASSERT_EQ(page.width, 64);
    const std::uint32_t corner_pixel = page.Pixel(5, 5);  // over red
    for (int shift : {16, 8, 0}) {
      // Every channel at 248 or more means the paper shows almost fully; an ignored alpha would
      // show the red beneath.
      EXPECT_GE((corner_pixel >> shift) & 0xFF, 248u)
          << "the corner shows the paper: " << std::hex << corner_pixel;
    }
    // Outside the corner pixels stay opaque: on the 64 x 48 page the halves split at 32 and 24, so
    // (40, 10) is green and (10, 40) is blue.
    EXPECT_EQ(page.Pixel(40, 10), 0x00FF00u);
    EXPECT_EQ(page.Pixel(10, 40), 0x0000FFu);
  }
}

// A deflated TIFF whose first strip is garbage: the header reads, the pixels do not.
void WriteDamagedTiff(const fs::path& file) {
  // Writing a valid deflated TIFF first gives a readable header and real strip offsets.
  WritePicture(file, 256, 256, Fill::Quadrants, "compression=deflate");
  TIFF* tiff = TIFFOpen(file.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  toff_t* offsets = nullptr;
  // offsets points into libtiff's own array and is read only before TIFFClose.
  ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets), 1);
  const toff_t first = offsets[0];
  TIFFClose(tiff);
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  // Overwriting starts two bytes into the first strip, past the zlib header, with 64 bytes of a
  // fixed pattern.
  out.seekp(static_cast<std::streamoff>(first) + 2);
  for (int i = 0; i < 64; ++i) out.put(static_cast<char>(i * 37 + 11));
}

TEST(RealPictures, EveryWarningGivesThatPicturesOwnReason) {
  const fs::path dir = FreshDir("own_reasons");
  WritePicture(dir / "good.jpg", 400, 300, Fill::Quadrants, "Q=90");
  // A zero-length file. truncated.jpg keeps the first half of a valid JPEG, and notes.png holds
  // text under a picture extension.
  std::ofstream(dir / "empty.png", std::ios::binary).flush();
  const std::string jpeg = ReadFileBytes(dir / "good.jpg");
  std::ofstream(dir / "truncated.jpg", std::ios::binary) << jpeg.substr(0, jpeg.size() / 2);
  WriteDamagedTiff(dir / "damaged.tif");
  std::ofstream(dir / "notes.png", std::ios::binary) << "a shopping list, not a picture\n";

  // Each failure follows another, the way one failure's message used to stick.
  const ImageEntryVector entries({{dir / "empty.png"},
                                  {dir / "damaged.tif"},
                                  {dir / "truncated.jpg"},
                                  {dir / "good.jpg"},
                                  {dir / "notes.png"}});
  // good.jpg must give no warning, so exactly the four failures remain.
  const auto warnings = Convert(entries, PageSettings(), dir / "out.pdf");
  struct Want {
    const char* file;
    const char* says;
  };
  const Want wants[] = {{"empty.png", "the file is empty"},
                        {"damaged.tif", "damaged"},
                        {"truncated.jpg", "cut short"},
                        {"notes.png", "not a picture"}};
  ASSERT_EQ(warnings.size(), std::size(wants));
  for (const Want& want : wants) {
    SCOPED_TRACE(want.file);
    ASSERT_EQ(warnings.count(want.file), 1u);
    const std::string& reason = warnings.at(want.file);
    // Each reason must name its own file and its own cause and no other case's cause, so a message
    // carried over from an earlier failure is caught.
    EXPECT_NE(reason.find(want.file), std::string::npos) << reason;
    EXPECT_NE(reason.find(want.says), std::string::npos) << reason;
    for (const Want& other : wants) {
      if (&other != &want) {
        EXPECT_EQ(reason.find(other.says), std::string::npos) << reason;
      }
    }
  }
  // Keeps the wording of the deflated TIFF's failure out of the truncated JPEG's reason.
  EXPECT_EQ(warnings.at("truncated.jpg").find("ZIP"), std::string::npos);
}

TEST(RealPictures, APictureOverTheDecodeCapIsReducedWhileRead) {
  const fs::path dir = FreshDir("over_cap");
  // 11600 squared is 134,560,000 pixels.
  constexpr int kSide = 11600;  // 134.6 million pixels, just over the cap
  static_assert(static_cast<long long>(kSide) * kSide > kMaxDecodedPixels);
  WritePicture(dir / "seed.png", 2, 2, Fill::Quadrants);
  // zoom repeats each seed pixel 5800 times in each direction, giving 11600 x 11600 quadrants,
  // saved at PNG compression level 1.
  VImage::new_from_file((dir / "seed.png").c_str())
      .zoom(kSide / 2, kSide / 2)
      .pngsave((dir / "huge.png").c_str(), VImage::option()->set("compression", 1));

  PageSettings settings;
  settings.compression = 5;
  EXPECT_TRUE(Convert(ImageEntryVector({{dir / "huge.png"}}), settings, dir / "out.pdf").empty());
  const auto pages = ReadPdf(dir / "out.pdf");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].images.size(), 1u);
  const PlacedImage& image = pages[0].images[0];
  // The square fills the A4 inner width, 595 - 56 = 539 points.
  EXPECT_EQ(image.width, 539);
  EXPECT_EQ(image.height, 539);
  // Quality 20 keeps a fifth of the surplus: Round(11061 * 0.2 + 539).
  EXPECT_EQ(image.pixel_width, 2751);
  EXPECT_EQ(image.pixel_height, 2751);
  const Raster page = RenderPage(dir / "out.pdf", 1, "mutool");
  // The square starts at x = 28 and at y = (842 - 539) / 2 = 151, rounded down. Offsets of 100 and
  // 400 fall on either side of its midpoint at 269.5, one in each quadrant.
  const int left = 28 + 100;
  const int right = 28 + 400;
  const int top = 151 + 100;
  const int bottom = 151 + 400;
  EXPECT_EQ(page.Pixel(left, top), 0xFF0000u);
  EXPECT_EQ(page.Pixel(right, top), 0x00FF00u);
  EXPECT_EQ(page.Pixel(left, bottom), 0x0000FFu);
  EXPECT_EQ(page.Pixel(right, bottom), 0xFFFFFFu);
}

}  // namespace
}  // namespace velliro
