// Real PDF readers decide: every compression path must pass qpdf's check and render
// back to the source pixels in mupdf and poppler.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pdf/pdf_builder.h"
#include "pdf/pdf_test_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;

// Samples are R, G, B per pixel in row order. tolerance has one entry per sample, not per pixel,
// and only Expected fills it. Renders read by ReadPnm leave it empty, so they can only be the
// actual side of FirstDifference.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;     // R, G, B
  std::vector<std::uint8_t> tolerance;  // per pixel: 1 where blending may round either way
};

// Reads a binary PPM (P6) or PGM (P5) into RGB, keeping every step-th pixel of every
// step-th row from (offset, offset).
bool ReadPnm(const fs::path& file, RgbImage& image, int step = 1, int offset = 0) {
  const std::string bytes = pdftest::ReadFile(file);
  std::size_t at = 0;
  // Skips whitespace and '#' comments (up to the end of their line) and returns the next run of
  // non-space bytes. At the end of the data it returns an empty string.
  const auto token = [&]() {
    for (;;) {
      while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
        continue;
      }
      break;
    }
    const std::size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  const std::string magic = token();
  if (magic != "P6" && magic != "P5") return false;
  image.width = std::stoi(token());
  image.height = std::stoi(token());
  // Only 8-bit samples (maxval 255) are accepted.
  if (token() != "255") return false;
  ++at;  // the single whitespace byte before the samples
  const std::size_t channels = magic == "P6" ? 3 : 1;
  const std::size_t full_width = static_cast<std::size_t>(image.width);
  // The size is checked against the full dimensions, before they are divided by step below.
  if (bytes.size() < at + full_width * image.height * channels) return false;
  // Integer division drops a partial last block. Poppler's 288 dpi render of a 67 x 45 point page
  // is 268 x 180 pixels, which becomes 67 x 45 here.
  image.width /= step;
  image.height /= step;
  image.pixels.clear();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // With step 4 and offset 1, output pixel (x, y) reads source pixel (4x+1, 4y+1), one of the
      // four centre pixels of its 4 x 4 block.
      const std::size_t i = (static_cast<std::size_t>(y * step + offset) * full_width +
                             static_cast<std::size_t>(x * step + offset)) *
                            channels;
      // For PGM the single grey sample is repeated into R, G and B.
      for (std::size_t c = 0; c < 3; ++c) {
        image.pixels.push_back(static_cast<std::uint8_t>(bytes[at + i + (channels == 3 ? c : 0)]));
      }
    }
  }
  return true;
}

// What the page should show: the picture over a white page.
RgbImage Expected(const TPictureBitmap& bitmap) {
  RgbImage image{bitmap.Width(), bitmap.Height(), {}, {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  image.tolerance.resize(image.pixels.size());
  // Alpha is blended only for 24-bit RGB pictures. Bilevel pictures take the bit alone, even after
  // AddAlpha.
  const bool mask = bitmap.HasAlpha() && bitmap.PixelFormat() == TPixelFormat::pf24RGB;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      std::uint8_t* out = &image.pixels[3 * (static_cast<std::size_t>(y) * image.width + x)];
      if (bitmap.PixelFormat() == TPixelFormat::pf1g) {
        out[0] = out[1] = out[2] = bitmap.GetBit(x, y) ? 255 : 0;
        continue;
      }
      // Picture rows store B, G, R, so in[2 - c] gives R, G, B in that order.
      const std::uint8_t* in = bitmap.Row(y) + 3 * x;
      const int alpha = mask ? bitmap.AlphaRow(y)[x] : 255;
      for (int c = 0; c < 3; ++c) {
        // Blends over white with rounding. For v = 0 and alpha = 128: (0 + 255*127 + 127) / 255 =
        // 32512 / 255 = 127. A partial alpha therefore marks the sample with tolerance 1, because
        // a reader may give 127 or 128.
        out[c] = static_cast<std::uint8_t>((in[2 - c] * alpha + 255 * (255 - alpha) + 127) / 255);
        image.tolerance[static_cast<std::size_t>(out - image.pixels.data()) + c] =
            alpha == 0 || alpha == 255 ? 0 : 1;
      }
    }
  }
  return image;
}

// Both images must have the same sample count. The result is 10·log10(255² / mean squared error),
// and identical images give infinity.
double Psnr(const RgbImage& a, const RgbImage& b) {
  double squares = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const double d = static_cast<double>(a.pixels[i]) - b.pixels[i];
    squares += d * d;
  }
  if (squares == 0) return INFINITY;
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.pixels.size()) / squares);
}

// Empty when every sample is within its tolerance.
std::string FirstDifference(const RgbImage& expected, const RgbImage& actual) {
  // expected must come from Expected, because only its tolerance vector is indexed. The position
  // is reported per pixel: sample 5 lies in pixel 1, which is x 1, y 0 when the width is at least
  // 2.
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
    // The uint8_t operands are promoted to int, so a negative difference still works with
    // std::abs.
    if (std::abs(expected.pixels[i] - actual.pixels[i]) > expected.tolerance[i]) {
      const std::size_t pixel = i / 3;
      return "first difference at x " + std::to_string(pixel % expected.width) + ", y " +
             std::to_string(pixel / expected.width) + ": expected " +
             std::to_string(expected.pixels[i]) + ", got " + std::to_string(actual.pixels[i]);
    }
  }
  return {};
}

class RealReaders : public pdftest::TempFolderTest {};

TEST_F(RealReaders, EveryPathChecksAndRendersBack) {
  // 67 x 45: neither dimension a multiple of 8, 16 or 32.
  const int width = 67, height = 45;
  // Codes run from 0 until IsKnownCompression rejects one. Each code also seeds the test picture.
  for (const bool colour : {false, true}) {
    for (const bool alpha : {false, true}) {
      for (int code = 0; IsKnownCompression(static_cast<Compression>(code)); ++code) {
        const std::string label = std::string(colour ? "colour" : "bilevel") +
                                  (alpha ? " with alpha" : "") + ", code " + std::to_string(code);
        SCOPED_TRACE(label);
        TPictureBitmap bitmap = colour ? pdftest::ColourPicture(width, height, code)
                                       : pdftest::BilevelPicture(width, height, code);
        if (alpha) {
          // Fully transparent and fully opaque blocks, plus a half-transparent band.
          bitmap.AddAlpha();
          for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
              // Rows 40 to 44 get 128. Above them is an 8 x 8 checkerboard: x 8, y 0 gives (1 + 0)
              // % 2 = 1, so alpha 0.
              bitmap.AlphaRow(y)[x] = y >= 40 ? 128 : ((x / 8 + y / 8) % 2 == 0) ? 255 : 0;
            }
          }
        }
        // Only colour JPEG is judged as lossy. Bilevel pictures with the JPEG code are still
        // expected to match closely.
        const bool lossless = !(colour && static_cast<Compression>(code) == Compression::JPEG);
        const fs::path pdf = Folder() / "case.pdf";
        {
          TPDFBuilder builder;
          builder.NewPage(width, height);
          builder.AddImage(0, 0, 0, 0, bitmap, 0, 1, static_cast<Compression>(code));
          builder.SaveToFile(pdf, {}, 0);
        }
        std::string output;
        // qpdf must exit with 0, and its combined stdout and stderr must contain no WARNING.
        EXPECT_EQ(pdftest::RunCommand("qpdf --check '" + pdf.string() + "'", &output), 0) << output;
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;

        const RgbImage expected = Expected(bitmap);
        const fs::path mupdf_out = Folder() / "mupdf.ppm";
        const fs::path poppler_out = Folder() / "poppler";
        // At 72 dpi mutool draws one pixel per point, so its image has the picture's own size.
        ASSERT_EQ(pdftest::RunCommand("mutool draw -q -r 72 -o '" + mupdf_out.string() + "' '" +
                                          pdf.string() + "' 1",
                                      &output),
                  0)
            << output;
        // Poppler interpolates images drawn at less than four times their size, so it
        // renders at 288 dpi and the centre of every 4 x 4 block is compared.
        ASSERT_EQ(pdftest::RunCommand("pdftoppm -r 288 -singlefile '" + pdf.string() + "' '" +
                                          poppler_out.string() + "'",
                                      &output),
                  0)
            << output;
        RgbImage mupdf, poppler;
        ASSERT_TRUE(ReadPnm(mupdf_out, mupdf));
        // Poppler's 288 dpi output is reduced by step 4 from offset 1, giving one centre sample
        // per point.
        ASSERT_TRUE(ReadPnm(poppler_out.string() + ".ppm", poppler, 4, 1));
        for (const RgbImage* render : {&mupdf, &poppler}) {
          ASSERT_EQ(render->width, width);
          ASSERT_EQ(render->height, height);
        }
        // For lossless codes mupdf must match within the blending tolerance. Poppler only has to
        // reach a PSNR of 40, because its sample comes from a scaled render. Lossy JPEG must
        // exceed 30 in both readers.
        if (lossless) {
          EXPECT_EQ(FirstDifference(expected, mupdf), "") << "mupdf";
          EXPECT_GE(Psnr(expected, poppler), 40) << "poppler";
        } else {
          EXPECT_GT(Psnr(expected, mupdf), 30) << "mupdf";
          EXPECT_GT(Psnr(expected, poppler), 30) << "poppler";
        }
      }
    }
  }
}

}  // namespace
}  // namespace velliro
