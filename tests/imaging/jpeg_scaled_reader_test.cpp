// JPEG decoding at libjpeg's M/8 scales against the general reader at full size.
#include "imaging/jpeg_scaled_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>
#include <vips/vips8>

#include "imaging/decoded_frame.h"
#include "imaging/picture_reader.h"
#include "imaging/picture_transform.h"
#include "imaging/vips_frame_reader.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using fixtures::TempFolder;
using vips::VImage;

// Smooth shading, edges and fine texture, the things a photo is made of.
VImage PhotoLike(int width, int height) {
  // Starts libvips before any image is built.
  fixtures::StartVips();
  const VImage xy = VImage::xyz(width, height);
  const VImage x = xy[0], y = xy[1];
  // Sine and cosine bands give smooth shading; the threshold on x plus y adds a hard diagonal edge
  // to green.
  const VImage r = (x * 0.02).sin() * 60 + 128 + (y * 0.05).cos() * 30;
  const VImage g = (x / width) * 200 + 20 + (x + y > width).ifthenelse(30, 0);
  // Blurred noise adds fine texture to blue, so small scales have detail to lose.
  const VImage noise =
      VImage::gaussnoise(width, height, VImage::option()->set("sigma", 12)).gaussblur(0.8);
  const VImage b = ((x - y) * 0.01).sin() * 70 + 120 + noise;
  // The three bands are joined, cut to 8 bits and marked sRGB so the JPEG is saved as an ordinary
  // colour photo.
  return r.bandjoin(g)
      .bandjoin(b)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

struct Difference {
  double mean_abs = 0;
  double psnr = 0;
  int largest = 0;
};

// Byte-for-byte comparison that walks only a's size, so callers must pass bitmaps of equal format
// and size.
Difference Compare(const TPictureBitmap& a, const TPictureBitmap& b) {
  double sum = 0, sum_sq = 0;
  int largest = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (std::size_t i = 0; i < a.RowBytes(); ++i) {
      const int d = std::abs(int(a.Row(y)[i]) - int(b.Row(y)[i]));
      sum += d;
      sum_sq += double(d) * d;
      largest = std::max(largest, d);
    }
  }
  const double n = double(a.Height()) * double(a.RowBytes());
  const double mse = sum_sq / n;
  // Identical bitmaps would divide by zero, so a zero error is reported as PSNR 99.
  return {sum / n, mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse), largest};
}

// The general reader at full size, then the resampler: what the run did before.
TPictureBitmap Reference(const std::filesystem::path& file, int width, int height) {
  // Full-size decode first, then the resampler, as the slow path does.
  const TDecodedFrame full = DecodeFrameWithVips(file, 0, 0, 0);
  return ResamplePicture(full.bitmap, width, height);
}

// For example, 800x600 asked for 100x75 gets 1/8, exactly 100x75. 101 wide needs 2/8, as 1/8 gives
// only 100. 801x601 asked for 101x76 still takes 1/8, since its scaled size rounds up to 101x76.
// 6000x4000 asked for 1300x860 takes 2/8, 1500x1000, as 1/8 gives only 750 wide.
TEST(JpegScaledReader, PicksTheSmallestScaleThatCovers) {
  struct Case {
    int w, h, need_w, need_h, m;
  };
  const Case cases[] = {
      {800, 600, 0, 0, 8},      {800, 600, 900, 900, 8},    {800, 600, 100, 75, 1},
      {800, 600, 101, 10, 2},   {800, 600, 300, 225, 3},    {800, 600, 301, 0, 8},
      {801, 601, 101, 76, 1},   {6000, 4000, 1300, 860, 2}, {6000, 4000, 2000, 1400, 3},
      {6000, 4000, 5000, 1, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JpegScaleNumerator(c.w, c.h, c.need_w, c.need_h), c.m)
        << c.w << "x" << c.h << " for " << c.need_w << "x" << c.need_h;
  }
}

TEST(JpegScaledReader, AgreesWithTheFullSizeDecodeAtEveryScale) {
  TempFolder dir;
  const auto photo = dir / "photo.jpg";
  PhotoLike(960, 720).jpegsave(photo.c_str(), VImage::option()->set("Q", 92));
  // Targets whose best scales are 1/8 ... 7/8, each then resampled to the target.
  for (int m = 1; m <= 7; ++m) {
    // Just below each scaled size, so m is the smallest that covers: for m = 3 the target is
    // 357x268, which 3/8 (360x270) covers and 2/8 (240 wide) does not.
    const int w = 960 * m / 8 - 3, h = 720 * m / 8 - 2;
    SCOPED_TRACE("scale " + std::to_string(m) + "/8");
    const std::optional<TDecodedFrame> scaled = DecodeJpegScaled(photo, w, h);
    ASSERT_TRUE(scaled);
    // The decoder returns the libjpeg scaled size, not the target; resampling to the target is
    // left to the caller.
    EXPECT_EQ(scaled->bitmap.Width(), 960 * m / 8);
    EXPECT_EQ(scaled->bitmap.Height(), 720 * m / 8);
    EXPECT_EQ(scaled->full_width, 960);
    // Both paths end at the same target size before comparing, so only decoding and resampling
    // differences count.
    const Difference d = Compare(ResamplePicture(scaled->bitmap, w, h), Reference(photo, w, h));
    EXPECT_LE(d.mean_abs, 1.0);
    EXPECT_GE(d.psnr, 40.0);
  }
  // No size asked: full size, the same pixels as the general reader.
  const std::optional<TDecodedFrame> full = DecodeJpegScaled(photo, 0, 0);
  ASSERT_TRUE(full);
  // With no size asked the decode must match the general reader to the last byte.
  EXPECT_EQ(Compare(full->bitmap, DecodeFrameWithVips(photo, 0, 0, 0).bitmap).largest, 0);
}

// A single flat colour leaves no detail for scaled decoding or resampling to change, so the two
// paths must agree exactly.
TEST(JpegScaledReader, FlatAreasStayExact) {
  TempFolder dir;
  const auto flat = dir / "flat.jpg";
  fixtures::StartVips();
  (VImage::black(640, 480, VImage::option()->set("bands", 3)) + std::vector<double>{90, 160, 210})
      .cast(VIPS_FORMAT_UCHAR)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .jpegsave(flat.c_str());
  const std::optional<TDecodedFrame> scaled = DecodeJpegScaled(flat, 200, 150);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(Compare(ResamplePicture(scaled->bitmap, 200, 150), Reference(flat, 200, 150)).largest,
            0);
}

TEST(JpegScaledReader, LeavesColourManagedAndCmykPicturesToTheGeneralReader) {
  TempFolder dir;
  fixtures::Quadrants(64, 48)
      .icc_transform("p3", VImage::option()->set("input_profile", "srgb"))
      .jpegsave((dir / "p3.jpg").c_str());
  fixtures::Quadrants(64, 48)
      .colourspace(VIPS_INTERPRETATION_CMYK)
      .jpegsave((dir / "cmyk.jpg").c_str());
  fixtures::Quadrants(64, 48).pngsave((dir / "not.jpg").c_str());
  // A wide-gamut profile, CMYK, and a PNG with a JPEG name must all be refused by the fast path
  // yet still read at full width through ReadPicture.
  for (const char* name : {"p3.jpg", "cmyk.jpg", "not.jpg"}) {
    EXPECT_FALSE(DecodeJpegScaled(dir / name, 0, 0)) << name;
    const TPictureBitmap read = ReadPicture(dir / name, {});
    // CMYK's gamut bends the quadrant colours; it only has to come through.
    if (std::string(name) != "cmyk.jpg") {
      EXPECT_TRUE(fixtures::HasQuadrants(read, 40)) << name;
    }
    EXPECT_EQ(read.Width(), 64) << name;
  }
}

// The size wanted is asked once, with the upright size, from the one header read.
// An embedded sRGB profile changes nothing, so such pictures keep the fast path and agree
// with the general reader's colour-managed result.
TEST(JpegScaledReader, TakesPicturesWithAnSrgbProfile) {
  TempFolder dir;
  const auto photo = dir / "srgb.jpg";
  // The file carries an embedded sRGB profile; such files must still take the fast path.
  PhotoLike(320, 240).jpegsave(photo.c_str(), VImage::option()->set("profile", "srgb"));
  const std::optional<TDecodedFrame> fast = DecodeJpegScaled(photo, 0, 0);
  ASSERT_TRUE(fast);
  const Difference d = Compare(fast->bitmap, DecodeFrameWithVips(photo, 0, 0, 0).bitmap);
  EXPECT_LE(d.mean_abs, 1.0);
  EXPECT_GE(d.psnr, 40.0);
}

TEST(JpegScaledReader, AsksTheSizeWantedOnceFromTheHeader) {
  TempFolder dir;
  // The stored pixels are turned and marked orientation 6, so the header holds 600x800 while the
  // upright picture is 800x600.
  VImage turned = fixtures::Quadrants(800, 600).rot270().copy();
  turned.set("orientation", 6);
  turned.jpegsave((dir / "turned.jpg").c_str());
  fixtures::Quadrants(800, 600).jpegsave((dir / "plain.jpg").c_str());
  fixtures::Quadrants(800, 600).pngsave((dir / "plain.png").c_str());
  for (const char* name : {"turned.jpg", "plain.jpg", "plain.png"}) {
    SCOPED_TRACE(name);
    int calls = 0;
    TPictureSize seen;
    // The callback counts its calls and records the size it was given, then always asks for
    // 300x225.
    const TSizeWanted size_wanted = [&](TPictureSize full) {
      ++calls;
      seen = full;
      return TPictureSize{300, 225};
    };
    const TPictureBitmap read = ReadPicture(dir / name, 0, size_wanted);
    EXPECT_EQ(calls, 1);
    // The upright size is what the callback sees, even for the turned file.
    EXPECT_EQ(seen.width, 800);
    EXPECT_EQ(seen.height, 600);
    EXPECT_GE(read.Width(), 300);
    EXPECT_GE(read.Height(), 225);
    EXPECT_LT(read.Width(), 800);  // 3/8 for the JPEGs, a whole factor for the PNG
    EXPECT_TRUE(fixtures::HasQuadrants(read, 40));
  }
}

// Four threads each read the same file at the same size, and every result must equal a
// single-threaded read byte for byte.
TEST(JpegScaledReader, SamePixelsOnSeveralThreads) {
  TempFolder dir;
  const auto photo = dir / "photo.jpg";
  PhotoLike(640, 480).jpegsave(photo.c_str());
  const TPictureBitmap alone = ReadPicture(photo, {0, 230, 170});
  std::vector<TPictureBitmap> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&result, &photo] { result = ReadPicture(photo, {0, 230, 170}); });
  }
  for (auto& t : threads) t.join();
  for (const auto& result : results) {
    ASSERT_EQ(result.Width(), alone.Width());
    EXPECT_EQ(Compare(result, alone).largest, 0);
  }
}

}  // namespace
}  // namespace velliro
