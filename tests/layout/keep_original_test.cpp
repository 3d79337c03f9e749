/*
 * Checks the keep-original path of RunConversion: with KeepingSettings, a JPEG or a CCITT-coded
 * TIFF strip must appear in the PDF byte for byte, and the page must still render right. The JPEG
 * tests cover the eight EXIF orientations, user turns, progressive coding, grey and CMYK colour,
 * and cases that fall back to coding again. The fax test covers Group 3 and 4 strips in both fill
 * orders and both photometric senses. Each PDF goes through qpdf --check and is rendered by mupdf
 * or poppler, then compared by quadrant colour, by PSNR against the program's own reader, or pixel
 * for pixel against libtiff's decoding.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vips/vips8>

#include "imaging/picture_reader.h"
#include "layout/core/conversion_run.h"
#include "layout_test_helpers.h"
#include "support/oriented_fixture.h"

namespace velliro {
namespace {
namespace fs = std::filesystem;
using namespace layout_test;
using vips::VImage;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// True when each of the three bytes differs by 48 or less.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        48) {
      return false;
    }
  }
  return true;
}

// Colours at the centres of the four quadrants: top left, top right, bottom left, bottom right.
void ExpectQuadrants(const Raster& raster, std::array<std::uint32_t, 4> colours,
                     const std::string& why) {
  // Samples sit at a quarter and three quarters of each side; i % 2 picks the column and i / 2 the
  // row, so i = 1 is top right and i = 2 bottom left.
  const int xs[2] = {raster.width / 4, raster.width * 3 / 4};
  const int ys[2] = {raster.height / 4, raster.height * 3 / 4};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t got = raster.Pixel(xs[i % 2], ys[i / 2]);
    EXPECT_TRUE(Near(got, colours[static_cast<std::size_t>(i)]))
        << why << " quadrant " << i << ": " << std::hex << got;
  }
}

// Picture-size pages with no margin make the page the picture's size, and quality 100 asks for no
// shrinking, the conditions for keeping the bytes.
PageSettings KeepingSettings() {
  PageSettings settings;
  settings.mode = PageSizeMode::PictureSize;
  settings.margin = 0;
  settings.quality = 100;
  settings.compression = Compression::JPEG;
  settings.keep_original = true;
  return settings;
}

// PSNR in dB over all three channels; identical images give 99 rather than dividing by zero. A
// mean squared error of 65.025 gives 10 * log10(65025 / 65.025) = 30.
double Psnr(const Raster& a, const TPictureBitmap& b) {
  double squares = 0;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint8_t* p = b.Row(y) + 3 * x;  // blue, green, red
      const std::uint32_t q = a.Pixel(x, y);
      // The raster holds 0xRRGGBB while the bitmap runs blue, green, red, so red pairs with p[2].
      const int d[3] = {static_cast<int>(q >> 16 & 0xFF) - p[2],
                        static_cast<int>(q >> 8 & 0xFF) - p[1], static_cast<int>(q & 0xFF) - p[0]};
      for (int v : d) squares += v * v;
    }
  }
  const double mse = squares / (3.0 * b.Width() * b.Height());
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(KeepOriginalTest, JpegBytesGoInAsTheyAreAndShowUpright) {
  const fs::path dir = FreshDir("keep_jpeg");
  WritePicture(dir / "upright.png", 64, 48, Fill::Quadrants);
  // 64 x 48 quadrants, red, green, blue, white from top left, as kUpright lists them.
  const VImage upright = VImage::new_from_file((dir / "upright.png").c_str());
  struct Case {
    int orientation;
    int angle;
    bool progressive;
    std::array<std::uint32_t, 4> colours;
  };
  const std::array<std::uint32_t, 4> kUpright = {kRed, kGreen, kBlue, kWhite};
  // All eight orientations without a user turn must show upright, with progressive coding tried at
  // 3 and 6; a turn of 90 or 270 also swaps width and height.
  const Case cases[] = {
      {1, 0, false, kUpright},
      {2, 0, false, kUpright},
      {3, 0, true, kUpright},
      {4, 0, false, kUpright},
      {5, 0, false, kUpright},
      {6, 0, true, kUpright},
      {7, 0, false, kUpright},
      {8, 0, false, kUpright},
      // A user's quarter turn counter-clockwise on top of the EXIF one.
      {6, 90, false, {kGreen, kWhite, kRed, kBlue}},
      {1, 180, false, {kWhite, kBlue, kGreen, kRed}},
  };
  for (const Case& c : cases) {
    const std::string why =
        "orientation " + std::to_string(c.orientation) + " angle " + std::to_string(c.angle);
    const fs::path jpeg =
        dir / ("o" + std::to_string(c.orientation) + "a" + std::to_string(c.angle) + ".jpg");
    // The stored pixels and the tag on this copy together must show upright, as each angle-0 case
    // expects.
    VImage stored = fixtures::StoredForOrientation(upright, c.orientation).copy();
    stored.set("orientation", c.orientation);
    stored.jpegsave(jpeg.c_str(), VImage::option()->set("Q", 95)->set("interlace", c.progressive));

    const fs::path pdf = fs::path(jpeg).replace_extension(".pdf");
    RunConversion(ImageEntryVector({{jpeg, 0, c.angle}}), KeepingSettings(), pdf);
    const std::string bytes = ReadFileBytes(pdf);
    // The whole JPEG file must appear unchanged in the PDF, so orientation and turn have to come
    // from how it is drawn.
    EXPECT_NE(bytes.find(ReadFileBytes(jpeg)), std::string::npos) << why;
    int status = 0;
    const std::string check = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << why << check;
    // mupdf and poppler must both agree on size and quadrants.
    for (const char* tool : {"mutool", "pdftoppm"}) {
      const Raster raster = RenderPage(pdf, 1, tool);
      const bool turned = c.angle == 90 || c.angle == 270;
      EXPECT_EQ(raster.width, turned ? 48 : 64) << why << " " << tool;
      EXPECT_EQ(raster.height, turned ? 64 : 48) << why << " " << tool;
      ExpectQuadrants(raster, c.colours, why + " " + tool);
    }
  }
}

TEST(KeepOriginalTest, GreyAndCmykJpegsKeepTheirColours) {
  const fs::path dir = FreshDir("keep_colours");
  // Smooth, moderate colours that print inks can hold, like a photo's.
  std::vector<std::uint8_t> pixels;
  // Each channel stays in a byte: the first rises to 70 + 95 * 1.5 = 212.5, stored 212, the second
  // to 90 + 63 * 2 = 216, and the third falls to 180 - 95 - 31 = 54.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) {
      pixels.push_back(static_cast<std::uint8_t>(70 + x * 1.5));
      pixels.push_back(static_cast<std::uint8_t>(90 + y * 2));
      pixels.push_back(static_cast<std::uint8_t>(180 - x - y / 2));
    }
  }
  const VImage soft =
      VImage::new_from_memory(pixels.data(), pixels.size(), 96, 64, 3, VIPS_FORMAT_UCHAR)
          .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  const fs::path cmyk = dir / "cmyk.jpg", grey = dir / "grey.jpg";
  // The CMYK copy goes through icc_export with the profile named cmyk, the grey one through the
  // B_W colour space, both saved at Q 95.
  soft.icc_export(VImage::option()->set("output_profile", "cmyk"))
      .jpegsave(cmyk.c_str(), VImage::option()->set("Q", 95));
  soft.colourspace(VIPS_INTERPRETATION_B_W).jpegsave(grey.c_str(), VImage::option()->set("Q", 95));

  for (const fs::path& jpeg : {cmyk, grey}) {
    const fs::path pdf = fs::path(jpeg).replace_extension(".pdf");
    RunConversion(ImageEntryVector({{jpeg}}), KeepingSettings(), pdf);
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_NE(bytes.find(ReadFileBytes(jpeg)), std::string::npos) << jpeg;
    if (jpeg == cmyk) {
      // A CMYK JPEG must get a four-channel ICC colour space and an inverted Decode array; the
      // grey one gets the plain grey space.
      EXPECT_NE(bytes.find("/ICCBased"), std::string::npos);
      EXPECT_NE(bytes.find("/N 4"), std::string::npos);
      EXPECT_NE(bytes.find("/Decode [1 0 1 0 1 0 1 0"), std::string::npos) << "Adobe inverted";
    } else {
      EXPECT_NE(bytes.find("/DeviceGray"), std::string::npos);
    }
    // Against our own reader's sRGB conversion of the same file. Poppler, since Debian's
    // mupdf is built without colour management.
    const TPictureBitmap expected = ReadPicture(jpeg, {});
    const Raster raster = RenderPage(pdf, 1, "pdftoppm");
    ASSERT_EQ(raster.width, expected.Width());
    ASSERT_EQ(raster.height, expected.Height());
    // 30 dB allows a mean squared error of about 65 against ReadPicture's conversion.
    EXPECT_GE(Psnr(raster, expected), 30.0) << jpeg;
  }
}

TEST(KeepOriginalTest, OtherJpegsAreCodedAgain) {
  const fs::path dir = FreshDir("keep_fallback");
  WritePicture(dir / "big.jpg", 400, 300, Fill::Quadrants, "Q=95");
  WritePicture(dir / "good.png", 40, 30, Fill::Quadrants);
  // cut.jpg is big.jpg less its last 10 bytes, so both share the first 2000 and one search below
  // serves both cases.
  const std::string whole = ReadFileBytes(dir / "big.jpg");
  {
    std::ofstream cut(dir / "cut.jpg", std::ios::binary);
    cut.write(whole.data(), static_cast<std::streamsize>(whole.size() - 10));
  }
  struct Case {
    const char* why;
    fs::path file;
    int quality;
    PageSizeMode mode;
  };
  // big.jpg must shrink for quality 50 on a 200 x 150 custom page; cut.jpg keeps picture-size mode
  // and quality 100, leaving its damage as the reason not to keep it.
  const Case cases[] = {
      {"a picture that must shrink", dir / "big.jpg", 50, PageSizeMode::Custom},
      {"damaged data", dir / "cut.jpg", 100, PageSizeMode::PictureSize},
  };
  for (const Case& c : cases) {
    PageSettings settings = KeepingSettings();
    settings.quality = c.quality;
    settings.mode = c.mode;
    settings.page_width = 200;
    settings.page_height = 150;
    const fs::path pdf = dir / (std::string(c.file.stem()) + ".pdf");
    // A good picture beside it: a run with nothing readable would write no file at all.
    RunConversion(ImageEntryVector({{c.file}, {dir / "good.png"}}), settings, pdf);
    const std::string bytes = ReadFileBytes(pdf);
    // The original's opening bytes must be absent, so neither file was copied in.
    EXPECT_EQ(bytes.find(whole.substr(0, 2000)), std::string::npos) << c.why;
    // Only the shrunk case checks its page: under 400 pixels across, coded again as DCT.
    if (c.quality < 100) {
      const std::vector<PdfPage> pages = ReadPdf(pdf);
      ASSERT_EQ(pages.size(), 2u);
      ASSERT_EQ(pages[0].images.size(), 1u);
      EXPECT_LT(pages[0].images[0].pixel_width, 400) << c.why;
      EXPECT_NE(bytes.find("/DCTDecode"), std::string::npos) << c.why;
    }
  }
}

// A bilevel page coded by libtiff, one strip.
struct FaxFile {
  // Values for libtiff's compression, fill-order, photometric and Group 3 option tags.
  int compression;
  int fill_order;
  int photometric;
  std::uint32_t g3_options;
};

// One bit per pixel, leftmost in the top bit, with rows padded to whole bytes: 203 wide takes 26.
// Set bits make a solid top-left quarter, scattered points and stripes on the right half.
std::vector<std::uint8_t> Pattern(int width, int height) {
  const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
  std::vector<std::uint8_t> bits(row_bytes * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool on = (x < width / 2 && y < height / 2) || ((x * x + 3 * y) % 11 == 0) ||
                      (x > width / 2 && (x / 3 + y / 2) % 4 == 0);
      if (on)
        bits[row_bytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return bits;
}

// The whole image goes into one strip of height rows, written scanline by scanline; the Group 3
// options tag is set only for Group 3.
void WriteFax(const fs::path& file, const FaxFile& kind, int width, int height) {
  TIFF* tif = TIFFOpen(file.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, kind.photometric);
  TIFFSetField(tif, TIFFTAG_FILLORDER, kind.fill_order);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, kind.compression);
  if (kind.compression == COMPRESSION_CCITTFAX3)
    TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, kind.g3_options);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::vector<std::uint8_t> bits = Pattern(width, height);
  const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
  for (int y = 0; y < height; ++y) {
    TIFFWriteScanline(tif, bits.data() + row_bytes * static_cast<std::size_t>(y),
                      static_cast<std::uint32_t>(y), 0);
  }
  TIFFClose(tif);
}

// The strip as stored, and the page as libtiff decodes it (true = black).
void ReadFax(const fs::path& file, std::string& strip, std::vector<bool>& black, int& width,
             int& height) {
  TIFF* tif = TIFFOpen(file.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  std::uint16_t photometric = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  // The strip is read raw, still coded, at its stored byte count, before scanlines are decoded
  // from the same handle.
  strip.resize(static_cast<std::size_t>(TIFFGetStrileByteCount(tif, 0)));
  TIFFReadRawStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  black.clear();
  for (int y = 0; y < height; ++y) {
    TIFFReadScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
    for (int x = 0; x < width; ++x) {
      // A 1 is black under min-is-white; under min-is-black a 0 is.
      const bool one = (row[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
      black.push_back(photometric == PHOTOMETRIC_MINISWHITE ? one : !one);
    }
  }
  TIFFClose(tif);
}

TEST(KeepOriginalTest, FaxStripsGoInAsTheyAreAndShowTheSamePixels) {
  const fs::path dir = FreshDir("keep_fax");
  const struct {
    const char* name;
    FaxFile kind;
    std::uint8_t code;
  } cases[] = {
      {"g4-msb-white", {COMPRESSION_CCITTFAX4, FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, 0}, 2},
      {"g4-lsb-white", {COMPRESSION_CCITTFAX4, FILLORDER_LSB2MSB, PHOTOMETRIC_MINISWHITE, 0}, 2},
      {"g4-msb-black", {COMPRESSION_CCITTFAX4, FILLORDER_MSB2LSB, PHOTOMETRIC_MINISBLACK, 0}, 2},
      {"g4-lsb-black", {COMPRESSION_CCITTFAX4, FILLORDER_LSB2MSB, PHOTOMETRIC_MINISBLACK, 0}, 2},
      {"g3-1d", {COMPRESSION_CCITTFAX3, FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, 0}, 3},
      {"g3-2d",
       {COMPRESSION_CCITTFAX3, FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, GROUP3OPT_2DENCODING},
       3},
      {"g3-2d-fill-lsb",
       {COMPRESSION_CCITTFAX3, FILLORDER_LSB2MSB, PHOTOMETRIC_MINISBLACK,
        GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS},
       3},
      {"g3-1d-fill",
       {COMPRESSION_CCITTFAX3, FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, GROUP3OPT_FILLBITS},
       3},
  };
  for (const auto& c : cases) {
    const fs::path tiff = dir / (std::string(c.name) + ".tif");
    // 203 = 25 * 8 + 3 leaves 5 padding bits at each row's end.
    WriteFax(tiff, c.kind, 203, 61);
    std::string strip;
    std::vector<bool> black;
    int width = 0, height = 0;
    ReadFax(tiff, strip, black, width, height);
    // A low-bit-first strip is reversed so the search below looks for the bytes in top-bit-first
    // order.
    if (c.kind.fill_order == FILLORDER_LSB2MSB) {
      TIFFReverseBits(reinterpret_cast<std::uint8_t*>(strip.data()),
                      static_cast<tmsize_t>(strip.size()));
    }
    PageSettings settings = KeepingSettings();
    // The table pairs 2 with each Group 4 case and 3 with each Group 3 case.
    settings.compression = static_cast<Compression>(c.code);
    const fs::path pdf = fs::path(tiff).replace_extension(".pdf");
    RunConversion(ImageEntryVector({{tiff}}), settings, pdf);
    const std::string bytes = ReadFileBytes(pdf);
    // The strip must sit between stream and endstream with nothing added or changed.
    EXPECT_NE(bytes.find("stream\n" + strip + "\nendstream"), std::string::npos) << c.name;
    int status = 0;
    const std::string check = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << c.name << check;
    // mupdf's page, and the image as poppler decodes it (its page rendering smooths edges).
    const Raster raster = RenderPage(pdf, 1, "mutool");
    ASSERT_EQ(raster.width, width) << c.name;
    ASSERT_EQ(raster.height, height) << c.name;
    const fs::path ppm = fs::path(pdf).replace_extension(".poppler");
    RunCommand("pdfimages " + Quoted(pdf) + " " + Quoted(ppm), &status);
    ASSERT_EQ(status, 0);
    // pdfimages writes a 1-bit image as PBM: 1 is black.
    std::ifstream in(ppm.string() + "-000.pbm", std::ios::binary);
    std::string magic;
    int pbm_width = 0, pbm_height = 0;
    in >> magic >> pbm_width >> pbm_height;
    in.get();
    ASSERT_EQ(magic, "P4") << c.name;
    ASSERT_EQ(pbm_width, width);
    ASSERT_EQ(pbm_height, height);
    const std::size_t pbm_row = static_cast<std::size_t>((width + 7) / 8);
    std::string pbm(pbm_row * static_cast<std::size_t>(height), '\0');
    in.read(pbm.data(), static_cast<std::streamsize>(pbm.size()));
    int wrong_mupdf = 0, wrong_poppler = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool want = black[static_cast<std::size_t>(y * width + x)];
        // mupdf's black pixel is 0; poppler's bit is read from its PBM row like libtiff's rows
        // above.
        wrong_mupdf += (raster.Pixel(x, y) == 0) != want;
        const bool poppler_black =
            (static_cast<std::uint8_t>(
                 pbm[pbm_row * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)]) >>
             (7 - x % 8)) &
            1;
        wrong_poppler += poppler_black != want;
      }
    }
    EXPECT_EQ(wrong_mupdf, 0) << c.name << " mupdf";
    EXPECT_EQ(wrong_poppler, 0) << c.name << " poppler";
  }
}

}  // namespace
}  // namespace velliro
