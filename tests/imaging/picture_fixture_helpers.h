// Pictures written on the fly for the picture-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vips/vips8>

#include "imaging/picture_bitmap.h"

namespace velliro::fixtures {

// A fresh folder under the temp folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void StartVips();

// width x height sRGB in four quadrants: red top left, green top right, blue bottom left,
// white bottom right; any turn or mirror image of it is told apart.
vips::VImage Quadrants(int width, int height);
// One-band 0/255 page: black left third, white elsewhere, one black pixel at (width-1, 0).
vips::VImage BilevelPage(int width, int height);

// Red, green and blue of a pf24RGB pixel.
std::array<int, 3> Rgb(const TPictureBitmap& bitmap, int x, int y);
// Checks the quadrant colours at the middle of each quadrant, within tolerance.
::testing::AssertionResult HasQuadrants(const TPictureBitmap& bitmap, int tolerance);

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);
// ImageMagick's convert command, or empty when it is not installed.
std::string ImageMagickConvert();
// A PNG whose header alone claims width x height.
std::string PngHeaderOnly(unsigned width, unsigned height);

}  // namespace velliro::fixtures
