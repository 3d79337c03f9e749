// The resampler's libvips path against its own loops.
#include "imaging/lanczos_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace velliro {
namespace {

// Shading, edges and smoothed noise, like a photo.
TPlane PhotoLike(int width, int height, int channels) {
  // The buffer holds width x height x channels bytes, interleaved per pixel and filled row by row
  // below.
  TPlane plane{width, height, channels, {}};
  plane.data.resize(static_cast<std::size_t>(width) * height * channels);
  // A fixed seed makes every run draw the same noise, so a failure repeats.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 10);
  double smooth = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // smooth is a running low-pass of the noise that carries on across row ends instead of being
      // reset, so neighbouring pixels share most of their noise.
      smooth = 0.7 * smooth + 0.3 * noise(random);
      for (int c = 0; c < channels; ++c) {
        // The x + y > width term adds a hard diagonal step of 50 levels.
        const double v = 128 + 60 * std::sin(x * 0.03 + c) + 40 * std::cos(y * 0.05) +
                         (x + y > width ? 25 : -25) + smooth;
        plane.data[(static_cast<std::size_t>(y) * width + x) * channels + c] =
            static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
  }
  return plane;
}

double Psnr(const TPlane& a, const TPlane& b, double* mean_abs) {
  double sum_sq = 0, sum = 0;
  for (std::size_t i = 0; i < a.data.size(); ++i) {
    const double d = std::abs(int(a.data[i]) - int(b.data[i]));
    sum += d;
    sum_sq += d * d;
  }
  *mean_abs = sum / a.data.size();
  // Identical planes give 99 rather than dividing by zero. If every byte is off by exactly 1, this
  // is 10 log10(65025), about 48.1 dB.
  return sum_sq == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * a.data.size() / sum_sq);
}

// Each case compares the libvips path with ResampleLanczos3Portable on the same 800 x 533 source.
TEST(LanczosResampler, AgreesWithItsOwnLoops) {
  struct Case {
    int channels, width, height;
  };
  const Case cases[] = {
      {3, 640, 427},   // a little smaller, as after a DCT-scaled decode
      {3, 400, 300},   // about a half
      {3, 250, 100},   // whole blocks first, then the rest
      {1, 517, 389},   // grey and alpha planes
      {3, 1000, 700},  // enlarging stays on the loops
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels to " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    const TPlane source = PhotoLike(800, 533, c.channels);
    const TPlane fast = ResampleLanczos3(source, c.width, c.height);
    const TPlane loops = ResampleLanczos3Portable(source, c.width, c.height);
    ASSERT_EQ(fast.width, c.width);
    ASSERT_EQ(fast.height, c.height);
    ASSERT_EQ(fast.data.size(), loops.data.size());
    double mean_abs = 0;
    EXPECT_GE(Psnr(fast, loops, &mean_abs), 40.0);
    EXPECT_LE(mean_abs, 1.0);
  }
  // Flat areas stay exactly what they were.
  TPlane flat{800, 600, 3, std::vector<std::uint8_t>(800 * 600 * 3, 173)};
  for (const TPlane& out : {ResampleLanczos3(flat, 617, 431), ResampleLanczos3(flat, 190, 121)}) {
    for (std::uint8_t v : out.data) ASSERT_EQ(v, 173);
  }
}

TEST(LanczosResampler, SamePixelsOnSeveralThreads) {
  const TPlane source = PhotoLike(900, 600, 3);
  const TPlane alone = ResampleLanczos3(source, 701, 467);
  std::vector<TPlane> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    // Each thread writes only its own element of results, and results is sized before any thread
    // starts, so no two threads share an output.
    threads.emplace_back([&] { result = ResampleLanczos3(source, 701, 467); });
  }
  for (auto& t : threads) t.join();
  // Pixels must match byte for byte, not just within a tolerance.
  for (const auto& result : results) EXPECT_TRUE(result.data == alone.data);
}

}  // namespace
}  // namespace velliro
