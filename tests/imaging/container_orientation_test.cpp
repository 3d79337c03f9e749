#include "imaging/container_orientation.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/format_table.h"
#include "imaging/picture_reader.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using fixtures::HasQuadrants;
using fixtures::Quadrants;
using fixtures::TempFolder;
using vips::VImage;

int Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string Q(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// HEIC, AVIF and JPEG XL made by Debian's encoders from a JPEG whose stored pixels need
// EXIF orientation 6: each must read upright, turned once. A HEIC whose container turns the
// pixels itself as well must not be turned a second time.
TEST(ContainerOrientation, HeifAvifAndJpegXlComeOutUpright) {
  TempFolder dir;
  fixtures::StartVips();
  const VImage upright = Quadrants(64, 48);
  const auto jpeg = dir / "o6.jpg";
  VImage stored = upright.rot270().copy();  // a quarter turn clockwise makes it upright
  stored.set("orientation", 6);
  stored.jpegsave(jpeg.c_str(), VImage::option()->set("Q", 95));

  const auto heic = dir / "o6.heic", avif = dir / "o6.avif", jxl = dir / "o6.jxl";
  ASSERT_EQ(Shell("heif-enc -q 90 " + Q(jpeg) + " -o " + Q(heic)), 0)
      << "heif-enc (libheif-examples)";
  ASSERT_EQ(Shell("heif-enc -A -q 90 " + Q(jpeg) + " -o " + Q(avif)), 0);
  ASSERT_EQ(Shell("cjxl " + Q(jpeg) + " " + Q(jxl)), 0) << "cjxl (libjxl-tools)";

  // The same HEIC with the container's own quarter turn clockwise (irot, 270 degrees
  // anticlockwise) in place of a property libheif does not need, at the same size.
  std::string bytes = fixtures::ReadBytes(heic);
  const auto pixi = bytes.find("pixi");
  ASSERT_NE(pixi, std::string::npos);
  const auto box_size = static_cast<std::size_t>(static_cast<unsigned char>(bytes[pixi - 1]));
  bytes.replace(pixi, 4, "irot");
  bytes[pixi + 4] = 3;
  for (std::size_t i = pixi + 5; i < pixi - 4 + box_size; ++i) bytes[i] = 0;
  const auto turned_heic = dir / "irot.heic";
  fixtures::WriteBytes(turned_heic, bytes);

  for (const auto& file : {heic, avif, jxl, turned_heic}) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_TRUE(IsPictureFile(file));
    EXPECT_EQ(FrameCount(file), 1);
    TPictureSize full;
    const TPictureBitmap bitmap = ReadPicture(file, {}, &full);
    ASSERT_EQ(bitmap.Width(), 64);
    ASSERT_EQ(bitmap.Height(), 48);
    EXPECT_EQ(full.width, 64);
    EXPECT_EQ(full.height, 48);
    EXPECT_TRUE(HasQuadrants(bitmap, 60));
    const TPictureSize header = ReadPictureSize(file, 0);
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 48);
    // Shrunk on the way in (thumbnails, previews) and still upright.
    const TPictureBitmap small = ReadPicture(file, {0, 16, 12});
    EXPECT_GE(small.Width(), 16);
    EXPECT_GE(small.Height(), 12);
    EXPECT_GT(small.Width(), small.Height());
    EXPECT_TRUE(HasQuadrants(small, 60));
  }
  EXPECT_EQ(ContainerOrientation(heic, 0), 6);
  EXPECT_EQ(ContainerOrientation(turned_heic, 0), 1);
  EXPECT_EQ(ContainerOrientation(jxl, 0), 1);
  EXPECT_EQ(ContainerOrientation(jpeg, 0), std::nullopt) << "other formats keep their own";

  // Cut files never make it read outside what it holds, and give a valid orientation.
  const std::string whole = fixtures::ReadBytes(heic);
  const auto cut = dir / "cut.heic";
  for (std::size_t n = 12; n < whole.size(); n += 7) {
    fixtures::WriteBytes(cut, whole.substr(0, n));
    const auto orientation = ContainerOrientation(cut, 0);
    ASSERT_TRUE(orientation);
    EXPECT_TRUE(*orientation >= 1 && *orientation <= 8);
  }
}

}  // namespace
}  // namespace velliro
