/*
 * Converts three 64x48 test pictures (colour quadrants, a bilevel TIFF and a half-transparent PNG)
 * with every entry of CompressionTable, on a page the size of the picture with no margin. For each
 * output it checks the raw PDF bytes for the expected image filter and for the absence of a soft
 * mask, runs qpdf --check, then renders the page with mutool and pdftoppm and samples known
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "layout/core/conversion_run.h"
#include "layout_test_helpers.h"

namespace velliro {
namespace {
namespace fs = std::filesystem;
using namespace layout_test;

// Compares the three low bytes of 0xRRGGBB values and allows each to differ by up to 48, room for
// JPEG loss and renderer smoothing.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int x = static_cast<int>((a >> shift) & 0xFF);
    const int y = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(x - y) > 48) return false;
  }
  return true;
}

struct Probe {
  int x, y;
  std::uint32_t rgb;
};

// Every compression with colour, bilevel and transparent pictures: the page (the
// picture's own size) must render as the picture in both readers.
TEST(CompressionRenderTest, EveryCompressionRendersThePicture) {
  const fs::path dir = FreshDir("compression_render");
  struct Kind {
    const char* file;
    Fill fill;
    std::vector<Probe> probes;
    // Indexed by choice.code, so codes must fall within 0 to 6. An empty string means the file
    // must contain no /Filter at all.
    const char* filters[7];  // the image filter expected for each code
  };
  const Kind kinds[] = {
      {"colour.png",
       Fill::Quadrants,
       {{16, 12, 0xFF0000}, {48, 12, 0x00FF00}, {16, 36, 0x0000FF}, {48, 36, 0xFFFFFF}},
       {"", "", "", "", "/DCTDecode", "/LZWDecode", "/FlateDecode"}},
      {"scan.tif",
       Fill::Bilevel,
       {{16, 24, 0x000000}, {48, 24, 0xFFFFFF}},
       {"", "/RunLengthDecode", "/CCITTFaxDecode", "/CCITTFaxDecode", "/CCITTFaxDecode",
        "/LZWDecode", "/FlateDecode"}},
      {"clear.png",
       Fill::HalfClear,
       {{16, 24, 0xFF0000}, {48, 24, 0xFFFFFF}},
       {"", "", "", "", "/DCTDecode", "/LZWDecode", "/FlateDecode"}},
  };
  for (const Kind& kind : kinds) WritePicture(dir / kind.file, 64, 48, kind.fill);

  PageSettings settings;
  settings.mode = PageSizeMode::PictureSize;
  settings.margin = 0;
  settings.quality = 100;
  for (const auto& choice : CompressionTable) {
    for (const Kind& kind : kinds) {
      settings.compression = choice.code;
      const fs::path pdf =
          dir / (std::string(kind.file) + "." + std::to_string(choice.code) + ".pdf");
      RunConversion(ImageEntryVector({{dir / kind.file}}), settings, pdf);
      const std::string bytes = ReadFileBytes(pdf);
      const std::string filter = kind.filters[choice.code];
      // Any /Filter in the file counts, so an uncompressed choice must leave the whole document
      // unfiltered.
      EXPECT_EQ(bytes.find("/Filter") != std::string::npos, !filter.empty()) << pdf;
      if (!filter.empty()) {
        EXPECT_NE(bytes.find(filter), std::string::npos) << pdf;
      }
      EXPECT_EQ(bytes.find("/SMask"), std::string::npos) << "transparency is flattened";
      int status = 0;
      const std::string check = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1", &status);
      EXPECT_EQ(status, 0) << check;
      for (const char* tool : {"mutool", "pdftoppm"}) {
        // The page is the picture's own size, so each renderer must give exactly 64x48 and the
        // probes fall inside the quadrants and halves.
        const Raster raster = RenderPage(pdf, 1, tool);
        ASSERT_EQ(raster.width, 64) << tool << " " << pdf;
        ASSERT_EQ(raster.height, 48) << tool << " " << pdf;
        for (const Probe& probe : kind.probes) {
          EXPECT_TRUE(Near(raster.Pixel(probe.x, probe.y), probe.rgb))
              << tool << " " << choice.text << " " << kind.file << " at " << probe.x << ","
              << probe.y << ": " << std::hex << raster.Pixel(probe.x, probe.y);
        }
      }
    }
  }
}

}  // namespace
}  // namespace velliro
