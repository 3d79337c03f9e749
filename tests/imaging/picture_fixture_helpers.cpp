/*
 * Implements the picture test fixtures: unique temporary folders, a once-only libvips start,
 * synthetic quadrant and bilevel pictures built from libvips coordinate images, pixel probes on
 * decoded bitmaps, raw file I/O, a minimal hand-built PNG and a probe for ImageMagick's command.
 * Each picture builder calls StartVips first, so a test can use them without starting libvips
 * itself.
 */
#include "picture_fixture_helpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>

namespace velliro::fixtures {

TempFolder::TempFolder() {
  // The process-wide counter keeps folders made in one run apart; the random number keeps
  // concurrent test processes apart.
  static std::atomic<int> counter{0};
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("velliro-img-" + std::to_string(random()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code error;
  // Gives the owner full rights on the top folder first, so remove_all can enter it even if a test
  // took those rights away. Failures go into error instead of being thrown from a destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

void StartVips() {
  static std::once_flag once;
  // call_once makes VIPS_INIT run only once, even when several threads build pictures at the same
  // time.
  std::call_once(once, [] { VIPS_INIT("velliro-tests"); });
}

vips::VImage Quadrants(int width, int height) {
  StartVips();
  using vips::VImage;
  const VImage xy = VImage::xyz(width, height);
  // Comparisons give 0/255 masks; for width 64, right is set from x = 32 on.
  const VImage right = xy[0] >= width / 2;
  const VImage bottom = xy[1] >= height / 2;
  const std::vector<double> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  const VImage top = right.ifthenelse(green, red);
  const VImage low = right.ifthenelse(white, blue);
  return bottom.ifthenelse(low, top)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

vips::VImage BilevelPage(int width, int height) {
  StartVips();
  using vips::VImage;
  const VImage xy = VImage::xyz(width, height);
  // For width 70 the left 23 columns are black (70 / 3 = 23), plus the single pixel (69, 0).
  const VImage corner = (xy[0] == width - 1) & (xy[1] == 0);
  const VImage white = (xy[0] >= width / 3) & (corner == 0);
  return white.ifthenelse(255, 0)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
}

std::array<int, 3> Rgb(const TPictureBitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.Row(y) + 3 * x;
  // pf24RGB rows store blue first, so the bytes are read back in reverse.
  return {p[2], p[1], p[0]};
}

::testing::AssertionResult HasQuadrants(const TPictureBitmap& bitmap, int tolerance) {
  if (bitmap.PixelFormat() != TPixelFormat::pf24RGB) {
    return ::testing::AssertionFailure() << "not pf24RGB";
  }
  const int w = bitmap.Width(), h = bitmap.Height();
  struct Probe {
    int x, y;
    std::array<int, 3> rgb;
    const char* where;
  };
  const Probe probes[] = {{w / 4, h / 4, {255, 0, 0}, "top left (red)"},
                          {3 * w / 4, h / 4, {0, 255, 0}, "top right (green)"},
                          {w / 4, 3 * h / 4, {0, 0, 255}, "bottom left (blue)"},
                          {3 * w / 4, 3 * h / 4, {255, 255, 255}, "bottom right (white)"}};
  for (const auto& p : probes) {
    const auto got = Rgb(bitmap, p.x, p.y);
    for (int c = 0; c < 3; ++c) {
      // Stops at the first channel out of tolerance and reports the whole pixel found there.
      if (std::abs(got[c] - p.rgb[c]) > tolerance) {
        return ::testing::AssertionFailure()
               << p.where << " is " << got[0] << "," << got[1] << "," << got[2];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // A bitwise reflected CRC-32, as PNG uses. 0u - (crc & 1u) is all ones when the low bit is
    // set, so the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  // A PNG chunk is its length, type, data, then a CRC over the type and data only.
  return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
         BigEndian(Crc32(type + data));
}

}  // namespace

std::string PngHeaderOnly(unsigned width, unsigned height) {
  const std::string ihdr =
      BigEndian(width) + BigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
  // No image data chunk follows, so only the header can be read and any decoding of pixels must
  // fail.
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IEND", "");
}

std::string ImageMagickConvert() {
  for (const char* name : {"convert-im6.q16", "convert"}) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    // std::system returns 0 when command -v finds the name; the first name found is returned.
    if (std::system(probe.c_str()) == 0) return name;
  }
  return {};
}

}  // namespace velliro::fixtures
