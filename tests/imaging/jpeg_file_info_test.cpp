/*
 * Checks the JPEG header inspection against files saved by libvips: size, component count,
 * progressive flag, Adobe marker, EXIF orientation, the joined ICC profile and where the data
 * ends. It also checks that cut, altered and random-damaged files are refused or survive without
 * reading past the bytes. Each file is saved to a temporary folder and read back into a string,
 * which Inspect passes on as a byte pointer and length.
 */
#include "imaging/jpeg_file_info.h"

#include <gtest/gtest.h>

#include <random>

#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using fixtures::Quadrants;
using fixtures::TempFolder;
using vips::VImage;

// The string's bytes are handed over as unsigned bytes with their exact length, so embedded zero
// bytes count too.
std::optional<TJpegFileInfo> Inspect(const std::string& bytes) {
  return InspectJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Saves and then reads the file back, so the test inspects exactly what libvips wrote.
std::string Saved(const VImage& image, const std::filesystem::path& file, vips::VOption* options) {
  image.jpegsave(file.c_str(), options);
  return fixtures::ReadBytes(file);
}

TEST(InspectJpeg, ReadsWhatEmbeddingNeeds) {
  TempFolder dir;
  VImage colour = Quadrants(40, 24).copy();
  // Orientation 8 is stored in EXIF so the inspector has a value other than the upright default to
  // find.
  colour.set("orientation", 8);
  const std::string baseline = Saved(colour, dir / "a.jpg", VImage::option()->set("Q", 90));
  const std::string progressive =
      Saved(Quadrants(40, 24), dir / "p.jpg", VImage::option()->set("interlace", true));
  const std::string grey = Saved(Quadrants(40, 24).colourspace(VIPS_INTERPRETATION_B_W),
                                 dir / "g.jpg", VImage::option());
  const std::string cmyk =
      Saved(Quadrants(40, 24).icc_export(VImage::option()->set("output_profile", "cmyk")),
            dir / "c.jpg", VImage::option());

  auto info = Inspect(baseline);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->width, 40);
  EXPECT_EQ(info->height, 24);
  EXPECT_EQ(info->components, 3);
  EXPECT_FALSE(info->progressive);
  EXPECT_FALSE(info->adobe);
  EXPECT_EQ(info->orientation, 8);
  EXPECT_TRUE(info->icc.empty());
  // With nothing after the end marker, the data ends exactly at the file's size.
  EXPECT_EQ(info->data_end, baseline.size());

  info = Inspect(progressive);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->progressive);
  // No orientation was set on this picture, so the inspector must report the upright value 1.
  EXPECT_EQ(info->orientation, 1);

  info = Inspect(grey);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->components, 1);

  info = Inspect(cmyk);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->components, 4);
  EXPECT_TRUE(info->adobe);
  // Large enough to hold the 128-byte ICC header plus its tag count, which shows the pieces were
  // joined into one profile.
  ASSERT_GT(info->icc.size(), 132u) << "the profile's pieces joined";
  // Bytes 16 to 19 of an ICC header name the data colour space.
  EXPECT_EQ(info->icc.substr(16, 4), "CMYK");
  // The first four bytes of an ICC profile give its total size, big-endian; the joined profile
  // must be exactly that long.
  EXPECT_EQ(info->icc.size(),
            static_cast<std::size_t>(static_cast<unsigned char>(info->icc[0]) << 24 |
                                     static_cast<unsigned char>(info->icc[1]) << 16 |
                                     static_cast<unsigned char>(info->icc[2]) << 8 |
                                     static_cast<unsigned char>(info->icc[3])));

  // Bytes after the end marker are not part of the data.
  info = Inspect(baseline + "trailing");
  ASSERT_TRUE(info);
  // The trailing text is ignored and the end stays where the real data ends.
  EXPECT_EQ(info->data_end, baseline.size());
}

// A cut copy ending anywhere before the last byte lacks the final marker, so every prefix, the
// empty one included, is refused.
TEST(InspectJpeg, RefusesWhatAReaderMayNotTakeAndSurvivesDamage) {
  TempFolder dir;
  const std::string good = Saved(Quadrants(40, 24), dir / "a.jpg", VImage::option());
  // Every cut loses the end marker.
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Inspect(good.substr(0, n))) << n;

  // Arithmetic coding and 12-bit samples: the frame marker says so.
  const auto sof = good.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  std::string arithmetic = good;
  // The second byte of the frame marker chooses the coding; 0xC9 marks arithmetic coding.
  arithmetic[sof + 1] = static_cast<char>(0xC9);
  EXPECT_FALSE(Inspect(arithmetic));
  std::string twelve_bit = good;
  // The byte four past the marker start, after the two length bytes, is the sample precision.
  twelve_bit[sof + 4] = 12;
  EXPECT_FALSE(Inspect(twelve_bit));
  EXPECT_FALSE(Inspect("not a jpeg at all"));

  // Random damage never reads outside the bytes (run under the sanitizers too).
  std::mt19937 random(5);
  // The fixed seed makes the 2000 damaged copies the same on every run; only crashes or bad reads
  // can fail here.
  for (int i = 0; i < 2000; ++i) {
    std::string damaged = good;
    for (int k = 0; k < 4; ++k) {
      damaged[random() % damaged.size()] = static_cast<char>(random());
    }
    (void)Inspect(damaged);
  }
}

}  // namespace
}  // namespace velliro
