/*
 * Checks that Flate coding in TPDFBuilder loses no pixel. Picture builds small bitmaps in each
 * pixel format with and without alpha, and each goes alone onto a page its own size, whose filter
 * entries and qpdf check are tested. mupdf's rendering is compared with Expected pixel by pixel.
 * The images pdfimages extracts, decoded by PopplerImage through libvips, are then compared with
 * the bitmap and its alpha.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vips/vips8>

#include "layout_test_helpers.h"
#include "pdf/pdf_builder.h"

namespace velliro {
namespace {
namespace fs = std::filesystem;
using namespace layout_test;

// Noise, flat areas and ramps: every PNG filter wins somewhere.
TPictureBitmap Picture(int width, int height, TPixelFormat format, bool alpha, unsigned seed) {
  // A fixed seed gives the same bitmap on every run.
  std::mt19937 random(seed);
  TPictureBitmap bitmap(width, height, format);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    // Bilevel rows get random bits in the left third and 5 x 3 blocks elsewhere.
    if (format == TPixelFormat::pf1g) {
      for (int x = 0; x < width; ++x)
        bitmap.SetBit(x, y, x < width / 3 ? (random() & 1) : ((x / 5 + y / 3) & 1));
      continue;
    }
    for (int x = 0; x < width; ++x) {
      // Three bytes per pixel, stored blue, green, red, as Expected reads them.
      std::uint8_t* p = row + 3 * x;
      if (x < width / 3) {
        p[0] = static_cast<std::uint8_t>(random()), p[1] = static_cast<std::uint8_t>(random()),
        p[2] = static_cast<std::uint8_t>(random());
      } else if (y < height / 2) {
        p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 5),
        p[2] = static_cast<std::uint8_t>(x + y);
      } else {
        p[0] = 30, p[1] = 160, p[2] = 220;
      }
    }
  }
  if (alpha) {
    bitmap.AddAlpha();
    // Only fully clear or fully opaque, so the rendering onto white is exact.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) bitmap.AlphaRow(y)[x] = (x / 7 + y / 4) % 3 == 0 ? 0 : 255;
    }
  }
  return bitmap;
}

// The colour a reader should show, as 0xRRGGBB: a clear colour pixel shows the white page, and a
// bilevel pixel is white when its bit is set, with its alpha ignored.
std::uint32_t Expected(const TPictureBitmap& bitmap, int x, int y) {
  if (bitmap.HasAlpha() && bitmap.PixelFormat() != TPixelFormat::pf1g &&
      bitmap.AlphaRow(y)[x] == 0) {
    return 0xFFFFFF;
  }
  if (bitmap.PixelFormat() == TPixelFormat::pf1g) return bitmap.GetBit(x, y) ? 0xFFFFFF : 0;
  const std::uint8_t* p = bitmap.Row(y) + 3 * x;
  return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// The pixels of the n-th image poppler takes out of the PDF, as 0xRRGGBB or grey 0xGGGGGG.
std::vector<std::uint32_t> PopplerImage(const fs::path& pdf, int n, int& width, int& height) {
  // The static starts libvips once per process, on the first call.
  static const bool started = VIPS_INIT("flate_render_test") == 0;
  EXPECT_TRUE(started);
  // The PDF's path without extension is the prefix pdfimages puts before each image number.
  const fs::path prefix = fs::path(pdf).replace_extension();
  int status = 0;
  const std::string messages =
      RunCommand("pdfimages -png " + Quoted(pdf) + " " + Quoted(prefix) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << messages;
  char name[32];
  // The index has three digits, so n = 1, the soft mask, is read from -001.png.
  std::snprintf(name, sizeof name, "-%03d.png", n);
  const vips::VImage image =
      vips::VImage::new_from_file((prefix.string() + name).c_str()).cast(VIPS_FORMAT_UCHAR);
  width = image.width();
  height = image.height();
  std::vector<std::uint32_t> pixels;
  std::size_t size = 0;
  auto* memory = static_cast<std::uint8_t*>(image.write_to_memory(&size));
  const int bands = image.bands();
  // Only whole pixels are read; a single grey band fills all three bytes.
  for (std::size_t i = 0; i + static_cast<std::size_t>(bands) <= size;
       i += static_cast<std::size_t>(bands)) {
    const std::uint8_t* p = memory + i;
    // 1-bit PNGs come back as 0 and 1 in some versions: widen them.
    auto widen = [&](std::uint8_t v) -> std::uint32_t {
      return image.bands() == 1 && v == 1 ? 255 : v;
    };
    pixels.push_back(bands >= 3 ? widen(p[0]) << 16 | widen(p[1]) << 8 | widen(p[2])
                                : widen(p[0]) << 16 | widen(p[0]) << 8 | widen(p[0]));
  }
  g_free(memory);
  return pixels;
}

// Flate keeps every pixel in both readers (mupdf's page, poppler's images), for each pixel
// format with and without alpha, and qpdf finds nothing wrong with the streams.
TEST(FlateRenderTest, EveryPixelFormatIsLossless) {
  const fs::path dir = FreshDir("flate_render");
  const struct {
    const char* name;
    TPixelFormat format;
    bool alpha;
  } kinds[] = {{"bilevel", TPixelFormat::pf1g, false},
               {"bilevel-alpha", TPixelFormat::pf1g, true},
               {"colour", TPixelFormat::pf24RGB, false},
               {"colour-alpha", TPixelFormat::pf24RGB, true}};
  for (const auto& kind : kinds) {
    // 83 is not a multiple of 8, so bilevel rows end inside a byte.
    const TPictureBitmap bitmap = Picture(83, 41, kind.format, kind.alpha, 3);
    TPDFBuilder builder;
    builder.NewPage(bitmap.Width(), bitmap.Height());
    builder.AddImage(0, 0, 0, 0, bitmap, 0.0, 1.0, Compression::Flate);
    const fs::path pdf = dir / (std::string(kind.name) + ".pdf");
    builder.SaveToFile(pdf, {}, 1.0);
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_NE(bytes.find("/FlateDecode"), std::string::npos);
    // /Predictor 15 is PNG prediction with a filter chosen per row.
    EXPECT_NE(bytes.find("/Predictor 15"), std::string::npos);
    // Only colour with alpha must carry a soft mask.
    if (kind.alpha && kind.format == TPixelFormat::pf24RGB) {
      EXPECT_NE(bytes.find("/SMask"), std::string::npos);
    }
    int status = 0;
    const std::string check = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    // Equal sizes let each rendered pixel line up with Expected one to one.
    const Raster raster = RenderPage(pdf, 1, "mutool");
    ASSERT_EQ(raster.width, bitmap.Width());
    ASSERT_EQ(raster.height, bitmap.Height());
    int wrong = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x)
        wrong += raster.Pixel(x, y) != Expected(bitmap, x, y);
    }
    EXPECT_EQ(wrong, 0) << "mupdf " << kind.name;

    // Poppler: the image itself and, apart from it, its soft mask.
    const bool masked = kind.alpha && kind.format == TPixelFormat::pf24RGB;
    for (int n = 0; n < (masked ? 2 : 1); ++n) {
      int width = 0, height = 0;
      const std::vector<std::uint32_t> pixels = PopplerImage(pdf, n, width, height);
      ASSERT_EQ(width, bitmap.Width());
      ASSERT_EQ(height, bitmap.Height());
      wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          std::uint32_t expected;
          if (n == 1) {
            expected = bitmap.AlphaRow(y)[x] * 0x010101u;
          } else if (bitmap.PixelFormat() == TPixelFormat::pf1g) {
            expected = bitmap.GetBit(x, y) ? 0xFFFFFF : 0;
          } else {
            const std::uint8_t* p = bitmap.Row(y) + 3 * x;
            expected = static_cast<std::uint32_t>(p[2]) << 16 |
                       static_cast<std::uint32_t>(p[1]) << 8 | p[0];
          }
          // Pixels come row by row, so (x, y) sits at y * width + x.
          wrong += pixels[static_cast<std::size_t>(y * width + x)] != expected;
        }
      }
      EXPECT_EQ(wrong, 0) << "poppler " << kind.name << " image " << n;
    }
  }
}

}  // namespace
}  // namespace velliro
