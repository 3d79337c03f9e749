// Fixtures for the layout tests: pictures written to disk, and PDFs read back through
// qpdf, pdfimages and the renderers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velliro::layout_test {

// An empty folder of its own under the build tree.
std::filesystem::path FreshDir(const std::string& name);

enum class Fill {
  Quadrants,  // red, green / blue, white quadrants
  Bilevel,    // left half black, right half white, one bit per pixel
  HalfClear,  // red, the right half fully transparent (PNG with alpha)
};

// Writes a picture; the format follows the extension, `options` are libvips save
// options such as "Q=95".
void WritePicture(const std::filesystem::path& file, int width, int height, Fill fill,
                  const std::string& options = "");

// Runs a shell command; returns its standard output and sets *status to its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);
std::string Quoted(const std::filesystem::path& path);

struct PlacedImage {
  int pixel_width = 0;  // image object size
  int pixel_height = 0;
  double x = 0;  // box on the page, from the top left, in points
  double y = 0;
  double width = 0;
  double height = 0;
};

struct PdfPage {
  double width = 0;
  double height = 0;
  std::vector<PlacedImage> images;  // in drawing order
  std::string content;              // the page's content stream as qpdf writes it
};

// Reads a PDF back: page sizes from qpdf, the boxes from the page content (cm operators
// in front of each Do) and the image sizes from pdfimages. Fails the test on a reader error.
std::vector<PdfPage> ReadPdf(const std::filesystem::path& pdf);

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  // Red, green and blue of one pixel, as 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const;
};

// Renders page `page` (from 1) at one pixel per point with "mutool" or "pdftoppm".
Raster RenderPage(const std::filesystem::path& pdf, int page, const std::string& tool);

std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace velliro::layout_test
