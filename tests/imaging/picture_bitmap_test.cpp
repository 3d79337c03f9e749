/*
 * Checks the row layout of TPictureBitmap, its stride padding to four bytes, and how one-bit
 * pixels are packed with the leftmost pixel in the top bit.
 */
#include "imaging/picture_bitmap.h"

#include <gtest/gtest.h>

namespace velliro {

TEST(PictureBitmap, RowsArePaddedToFourBytes) {
  struct Case {
    int width;
    TPixelFormat format;
    std::size_t row_bytes;
    std::size_t stride;
  };
  // 33 one-bit pixels fill 5 bytes, and the stride rounds that up to the next multiple of four, 8.
  const Case cases[] = {
      {10, TPixelFormat::pf1g, 2, 4},      // 10 bits need two bytes, padded to four
      {33, TPixelFormat::pf1g, 5, 8},      // one bit past a 32-pixel group
      {1, TPixelFormat::pf24RGB, 3, 4},    // smallest colour row
      {4, TPixelFormat::pf24RGB, 12, 12},  // already aligned
  };
  for (const auto& c : cases) {
    TPictureBitmap b(c.width, 3, c.format);
    EXPECT_EQ(b.RowBytes(), c.row_bytes) << c.width;
    EXPECT_EQ(b.Stride(), c.stride) << c.width;
    EXPECT_EQ(b.Row(2) - b.Row(0), static_cast<std::ptrdiff_t>(2 * c.stride));
  }
}

TEST(PictureBitmap, BitsAreMostSignificantFirst) {
  TPictureBitmap b(10, 1, TPixelFormat::pf1g);
  b.SetBit(0, 0, true);
  b.SetBit(9, 0, true);
  EXPECT_EQ(b.Row(0)[0], 0x80);
  // Pixel 9 is the second bit of byte 1, so only 0x40 is set there.
  EXPECT_EQ(b.Row(0)[1], 0x40);
  b.SetBit(0, 0, false);
  EXPECT_FALSE(b.GetBit(0, 0));
  EXPECT_TRUE(b.GetBit(9, 0));
}

}  // namespace velliro
