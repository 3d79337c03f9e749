#include "imaging/bilevel_downscaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "imaging/picture_transform.h"

namespace velliro {
namespace {

// Black specks in slanting bands with wide white gaps, like a page of text: they start
// and end anywhere, across and beside 64-pixel words and in the last column too.
TPictureBitmap Speckled(int width, int height, std::uint32_t seed) {
  TPictureBitmap b(width, height, TPixelFormat::pf1g);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      b.SetBit(x, y, (seed >> 24) >= 90 || (x / 16 + y / 5) % 7 != 0);
    }
  }
  return b;
}

// The black area under new pixel (x, y), from the pixel bounds in exact fractions: the
// new pixel spans [x * in_w / w, (x + 1) * in_w / w) and likewise down.
bool ExpectedWhite(const TPictureBitmap& in, int w, int h, int x, int y) {
  const long long in_w = in.Width(), in_h = in.Height();
  long long black = 0;  // a source pixel is w * h units
  for (long long j = 0; j < in_h; ++j) {
    const long long top = std::max(j * h, y * in_h), bottom = std::min((j + 1) * h, (y + 1) * in_h);
    if (bottom <= top) continue;
    for (long long i = 0; i < in_w; ++i) {
      const long long left = std::max(i * w, x * in_w),
                      right = std::min((i + 1) * w, (x + 1) * in_w);
      if (right <= left) continue;
      if (!in.GetBit(static_cast<int>(i), static_cast<int>(j)))
        black += (right - left) * (bottom - top);
    }
  }
  return 2 * black <= in_w * in_h;  // the new pixel's whole area in these units
}

TEST(DownscaleBilevel, EveryPixelIsWhiteUnlessBlackCoversMoreThanHalf) {
  struct Case {
    int in_w, in_h, w, h;
  };
  const Case cases[] = {
      {400, 30, 150, 11},  // 2.67 times, as an A4 scan at quality 20
      {130, 40, 129, 40},  // one column less, rows kept: a pixel may decide a column
      {70, 20, 1, 1},      // everything into one pixel
      {64, 64, 64, 17},    // columns kept whole
      {67, 5, 23, 2},      // a width just past a whole word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in_w << "x" << c.in_h << " to " << c.w << "x" << c.h);
    const TPictureBitmap in =
        Speckled(c.in_w, c.in_h, static_cast<std::uint32_t>(c.in_w * 7 + c.w));
    const TPictureBitmap out = DownscaleBilevel(in, c.w, c.h);
    ASSERT_EQ(out.PixelFormat(), TPixelFormat::pf1g);
    ASSERT_EQ(out.Width(), c.w);
    ASSERT_EQ(out.Height(), c.h);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) wrong += out.GetBit(x, y) != ExpectedWhite(in, c.w, c.h, x, y);
      const int tail = c.w & 7;
      if (tail) {
        EXPECT_EQ(out.Row(y)[out.RowBytes() - 1] & (0xFF >> tail), 0) << "padding bits set";
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(DownscaleBilevel, ThreePixelStrokesStayAndHairlinesFade) {
  // Shrunk 3 times, a 3-pixel black stroke stays one black pixel wide wherever it falls;
  // a 1-pixel hairline fades away, as it does in grey plus threshold.
  for (int offset = 0; offset < 3; ++offset) {
    SCOPED_TRACE(offset);
    TPictureBitmap in(90, 9, TPixelFormat::pf1g);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 90; ++x)
        in.SetBit(x, y, !(x >= 30 + offset && x < 33 + offset) && x != 70);
    }
    const TPictureBitmap out = DownscaleBilevel(in, 30, 3);
    int black = 0;
    for (int x = 0; x < 30; ++x) black += !out.GetBit(x, 1);
    EXPECT_EQ(black, 1);
    EXPECT_TRUE(out.GetBit(23, 1));
  }
}

TEST(DownscaleBilevel, RefusesWhatItCannotShrink) {
  TPictureBitmap with_alpha(10, 10, TPixelFormat::pf1g);
  with_alpha.AddAlpha();
  EXPECT_THROW(DownscaleBilevel(with_alpha, 5, 5), std::invalid_argument);
  EXPECT_THROW(DownscaleBilevel(TPictureBitmap(10, 10, TPixelFormat::pf24RGB), 5, 5),
               std::invalid_argument);
  EXPECT_THROW(DownscaleBilevel(TPictureBitmap(10, 10, TPixelFormat::pf1g), 11, 5),
               std::invalid_argument);
  EXPECT_THROW(DownscaleBilevel(TPictureBitmap(10, 10, TPixelFormat::pf1g), 5, 0),
               std::invalid_argument);
}

}  // namespace
}  // namespace velliro
