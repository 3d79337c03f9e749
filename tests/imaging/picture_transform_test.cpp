/*
 * Tests the picture transforms (quarter-turn rotation, resampling to an exact size, and flattening
 * alpha onto white) on small bitmaps built from strings. Helpers turn rows of letters, or of '#'
 * and '.', into TPictureBitmap objects and back, so expected pictures can be written as string
 * rows and compared with EXPECT_EQ. Cases cover 24-bit RGB with and without alpha and 1-bit
 * bilevel pictures. They check pixels, alpha, pixel format and size, and that bad arguments throw
 * std::invalid_argument.
 */
#include "imaging/picture_transform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velliro {
namespace {

// Small pictures written as rows of letters: each letter is one pixel whose blue, green
// and red bytes all hold the letter's code, and whose alpha is the letter's code too.
TPictureBitmap FromRows(const std::vector<std::string>& rows, bool alpha) {
  // Width comes from the first row, so rows must be non-empty and of equal length; {"abc", "def"}
  // gives a 3x2 picture.
  TPictureBitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                   TPixelFormat::pf24RGB);
  if (alpha) b.AddAlpha();
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const auto v = static_cast<std::uint8_t>(rows[y][x]);
      // Three bytes per pixel; writing the same value to all three makes the channel order
      // irrelevant to the checks.
      b.Row(y)[3 * x] = b.Row(y)[3 * x + 1] = b.Row(y)[3 * x + 2] = v;
      if (alpha) b.AlphaRow(y)[x] = v;
    }
  }
  return b;
}

// Reverses FromRows: each pixel gives back its alpha byte or its middle colour byte as a char.
// Because FromRows writes every channel alike, one channel stands for all three.
std::vector<std::string> ToRows(const TPictureBitmap& b, bool from_alpha) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      row += static_cast<char>(from_alpha ? b.AlphaRow(y)[x] : b.Row(y)[3 * x + 1]);
    }
    rows.push_back(row);
  }
  return rows;
}

// Bilevel pictures as rows of '#' (black) and '.' (white).
TPictureBitmap BitsFromRows(const std::vector<std::string>& rows) {
  TPictureBitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                   TPixelFormat::pf1g);
  for (int y = 0; y < b.Height(); ++y) {
    // Here a set bit is white: '.' sets it and '#' clears it, and BitRows reads it back the same
    // way.
    for (int x = 0; x < b.Width(); ++x) b.SetBit(x, y, rows[y][x] == '.');
  }
  return b;
}

std::vector<std::string> BitRows(const TPictureBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) row += b.GetBit(x, y) ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

TEST(RotatePicture, TurnsCounterClockwiseWithAlpha) {
  struct Case {
    int angle;
    std::vector<std::string> rows;
  };
  // Expected rows for each counter-clockwise turn of "abc"/"def". At 90° the right column c,f
  // becomes the top row, so the result is 2 wide and 3 high.
  const Case cases[] = {
      {0, {"abc", "def"}},
      {90, {"cf", "be", "ad"}},
      {180, {"fed", "cba"}},
      {270, {"da", "eb", "fc"}},
  };
  const TPictureBitmap source = FromRows({"abc", "def"}, true);
  for (const auto& c : cases) {
    const TPictureBitmap turned = RotatePicture(source, c.angle);
    EXPECT_EQ(ToRows(turned, false), c.rows) << c.angle;
    // Alpha holds the same letters, so the same expected rows prove that the alpha plane turns
    // with the colour bytes.
    EXPECT_EQ(ToRows(turned, true), c.rows) << "alpha, " << c.angle;
  }
  // Only 0, 90, 180 and 270 are accepted; 45 and -90 must throw.
  EXPECT_THROW(RotatePicture(source, 45), std::invalid_argument);
  EXPECT_THROW(RotatePicture(source, -90), std::invalid_argument);
}

TEST(RotatePicture, KeepsBilevelPicturesBilevel) {
  // Eleven columns: a row crosses a byte boundary and ends inside a byte.
  const TPictureBitmap source = BitsFromRows({"#.........#", "...........", "##........."});
  const TPictureBitmap left = RotatePicture(source, 90);
  ASSERT_EQ(left.PixelFormat(), TPixelFormat::pf1g);
  // Row i of the turned picture is source column 10 - i read top to bottom. Row 0 comes from
  // column 10 ('#', '.', '.') and row 10 from column 0 ('#', '.', '#').
  EXPECT_EQ(BitRows(left), (std::vector<std::string>{"#..", "...", "...", "...", "...", "...",
                                                     "...", "...", "...", "..#", "#.#"}));
  EXPECT_EQ(BitRows(RotatePicture(source, 180)),
            (std::vector<std::string>{".........##", "...........", "#.........#"}));
  // Four quarter turns give the picture back, bit for bit, padding included.
  TPictureBitmap round = source;
  // Four turns of 270° make 1080°, a full circle. Row(0)[1] is the second byte of row 0: pixels 8
  // to 10 plus five padding bits, so stray padding bits would show here.
  for (int i = 0; i < 4; ++i) round = RotatePicture(round, 270);
  EXPECT_EQ(BitRows(round), BitRows(source));
  EXPECT_EQ(round.Row(0)[1], source.Row(0)[1]);
}

TEST(ResamplePicture, HitsTheExactSizeAndKeepsFlatColours) {
  struct Case {
    int from_w, from_h, to_w, to_h;
  };
  // Shrinking, enlarging, down to one pixel and up from one pixel, so edge weights at every scale
  // are exercised.
  const Case cases[] = {
      {400, 300, 295, 222},  // a typical page reduction
      {7, 5, 1, 1},          // down to one pixel
      {10, 10, 25, 3},       // wider but lower
      {1, 1, 4, 4},          // from one pixel
      {3000, 20, 17, 20},    // strong reduction on one axis only
  };
  for (const auto& c : cases) {
    TPictureBitmap flat(c.from_w, c.from_h, TPixelFormat::pf24RGB);
    flat.AddAlpha();
    for (int y = 0; y < c.from_h; ++y) {
      for (int x = 0; x < c.from_w; ++x) {
        flat.Row(y)[3 * x] = 10;
        flat.Row(y)[3 * x + 1] = 200;
        flat.Row(y)[3 * x + 2] = 77;
        flat.AlphaRow(y)[x] = 128;
      }
    }
    // A flat colour must stay flat at any scale: every pixel within 1 of 10, 200, 77 and alpha
    // exactly 128, even when 3000 columns shrink to 17.
    const TPictureBitmap out = ResamplePicture(flat, c.to_w, c.to_h);
    ASSERT_EQ(out.Width(), c.to_w);
    ASSERT_EQ(out.Height(), c.to_h);
    ASSERT_TRUE(out.HasAlpha());
    for (int y = 0; y < c.to_h; ++y) {
      for (int x = 0; x < c.to_w; ++x) {
        ASSERT_EQ(out.AlphaRow(y)[x], 128) << x << "," << y;
        ASSERT_NEAR(out.Row(y)[3 * x], 10, 1);
        ASSERT_NEAR(out.Row(y)[3 * x + 1], 200, 1);
        ASSERT_NEAR(out.Row(y)[3 * x + 2], 77, 1);
      }
    }
  }
  TPictureBitmap any(4, 4, TPixelFormat::pf24RGB);
  // A zero target width must be rejected rather than produce an empty picture.
  EXPECT_THROW(ResamplePicture(any, 0, 4), std::invalid_argument);
}

TEST(ResamplePicture, TransparentPixelsLendNoColour) {
  // Opaque white on the left, transparent black on the right: after shrinking and
  // flattening, nothing may turn grey.
  TPictureBitmap b(40, 4, TPixelFormat::pf24RGB);
  b.AddAlpha();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 20; ++x) {
      b.Row(y)[3 * x] = b.Row(y)[3 * x + 1] = b.Row(y)[3 * x + 2] = 255;
      b.AlphaRow(y)[x] = 255;
    }
    // Only alpha is set on the right half; its colour bytes stay as the constructor left them.
    for (int x = 20; x < 40; ++x) b.AlphaRow(y)[x] = 0;
  }
  TPictureBitmap out = ResamplePicture(b, 13, 3);
  RemoveAlphaOntoWhite(out);
  // Columns 6 and 7 straddle the edge at source x = 20. Requiring at least 250 there means the
  // transparent half must add no weight to the colour average.
  for (int x = 0; x < 13; ++x) EXPECT_GE(out.Row(1)[3 * x], 250) << x;
}

TEST(ResamplePicture, OpaqueAlphaResamplesLikeNoAlpha) {
  TPictureBitmap plain(60, 40, TPixelFormat::pf24RGB);
  for (int y = 0; y < 40; ++y) {
    // 180 bytes per row are 60 pixels times 3; the pattern gives the resampler detail, so any
    // difference between the two paths would show.
    for (int x = 0; x < 180; ++x)
      plain.Row(y)[x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
  }
  TPictureBitmap opaque = plain;
  opaque.AddAlpha();
  const TPictureBitmap a = ResamplePicture(plain, 23, 17);
  const TPictureBitmap b = ResamplePicture(opaque, 23, 17);
  ASSERT_TRUE(b.HasAlpha());
  for (int y = 0; y < 17; ++y) {
    // 69 bytes are 23 pixels times 3. A fully opaque alpha must not change a single colour byte,
    // and it must stay 255.
    for (int x = 0; x < 69; ++x) ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << x << "," << y;
    for (int x = 0; x < 23; ++x) ASSERT_EQ(b.AlphaRow(y)[x], 255);
  }
}

TEST(ResamplePicture, KeepsBilevelPicturesBilevel) {
  // Left half black, right half white; the edge stays in the middle.
  TPictureBitmap b(100, 10, TPixelFormat::pf1g);
  for (int y = 0; y < 10; ++y) {
    for (int x = 50; x < 100; ++x) b.SetBit(x, y, true);
  }
  const TPictureBitmap out = ResamplePicture(b, 30, 3);
  ASSERT_EQ(out.PixelFormat(), TPixelFormat::pf1g);
  ASSERT_EQ(out.Width(), 30);
  // 100 columns shrink to 30, so the edge at 50 lands at 15: columns 0 to 14 stay black (bit
  // clear) and 15 to 29 white.
  for (int x = 0; x < 30; ++x) EXPECT_EQ(out.GetBit(x, 1), x >= 15) << x;
}

TEST(RemoveAlphaOntoWhite, BlendsOntoWhiteAndDropsTheAlpha) {
  struct Case {
    std::uint8_t colour, alpha, result;
  };
  // Each case is colour, alpha, expected result, with result = (colour·alpha + 255·(255 − alpha))
  // / 255. For example, 200 at alpha 51 gives (10200 + 52020) / 255 = 244.
  const Case cases[] = {{0, 0, 255}, {0, 255, 0}, {0, 128, 127}, {100, 255, 100}, {200, 51, 244}};
  TPictureBitmap b(5, 1, TPixelFormat::pf24RGB);
  b.AddAlpha();
  for (int i = 0; i < 5; ++i) {
    b.Row(0)[3 * i] = b.Row(0)[3 * i + 1] = b.Row(0)[3 * i + 2] = cases[i].colour;
    b.AlphaRow(0)[i] = cases[i].alpha;
  }
  RemoveAlphaOntoWhite(b);
  EXPECT_FALSE(b.HasAlpha());
  // Checks byte 2 only, since all three channels were written alike.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Row(0)[3 * i + 2], cases[i].result) << i;

  // Bilevel: black stays only where it is at least half opaque.
  TPictureBitmap bits(3, 1, TPixelFormat::pf1g);
  bits.AddAlpha();
  bits.AlphaRow(0)[0] = 255;
  bits.AlphaRow(0)[1] = 127;
  // The pixel bits are left as constructed. The expected "#.#" shows that alpha 255 and 128 keep
  // them black while 127 turns white, so the threshold lies between 127 and 128.
  bits.AlphaRow(0)[2] = 128;
  RemoveAlphaOntoWhite(bits);
  EXPECT_FALSE(bits.HasAlpha());
  EXPECT_EQ(BitRows(bits), (std::vector<std::string>{"#.#"}));
}

}  // namespace
}  // namespace velliro
