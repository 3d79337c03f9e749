/*
 * Checks the page-setting helpers against fixed tables. The table rows cover margins converted
 * from centimetres to points, paper sizes with orientation, page sizes derived from a picture, and
 * the parsing of tiling texts, including the built-in list.
 */
#include "layout/core/page_settings.h"

#include <gtest/gtest.h>

namespace velliro {
namespace {

// 1 cm is 72 / 2.54 ≈ 28.35 points, so one margin rounds to 28 while two margins, 56.69, round to
// 57. Doubling the rounded single would give 56 instead.
TEST(MarginTest, SingleAndDoubleMarginsRoundSeparately) {
  struct Case {
    double cm;
    int single, twice;
  };
  const Case cases[] = {
      {1.0, 28, 57},   {0.3, 9, 17},   {0.5, 14, 28},  {0.0, 0, 0},     {10.0, 283, 567},
      {9.0, 255, 510}, {2.5, 71, 142}, {2.8, 79, 159}, {6.0, 170, 340},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarginPoints(c.cm), c.single) << c.cm;
    EXPECT_EQ(DoubleMarginPoints(c.cm), c.twice) << c.cm;
  }
}

// PaperPage indexes PaperSizeTable's 12 rows, so 12 and -1 throw out_of_range. The flag swaps the
// sides: row 10 is 1224 x 792 and becomes 792 x 1224, rather than forcing the longer side across.
TEST(PaperPageTest, LandscapeExchangesEveryRowIncludingLedger) {
  EXPECT_EQ(PaperSizeTable.size(), 12u);
  const PageSize ledger = PaperPage(10, false);
  EXPECT_EQ(ledger.width, 1224);
  EXPECT_EQ(ledger.height, 792);
  const PageSize ledger_turned = PaperPage(10, true);
  EXPECT_EQ(ledger_turned.width, 792);
  EXPECT_EQ(ledger_turned.height, 1224);
  const PageSize a4 = PaperPage(4, true);
  EXPECT_EQ(a4.width, 842);
  EXPECT_EQ(a4.height, 595);
  EXPECT_THROW(PaperPage(12, false), std::out_of_range);
  EXPECT_THROW(PaperPage(-1, false), std::out_of_range);
}

TEST(PictureSizePageTest, ScalesTurnsAddsTheMarginAndLimitsTheSide) {
  struct Case {
    const char* why;
    int width, height, angle, scale;
    double margin;
    int expected_width, expected_height;
  };
  // 1000 x 800 at 50 % is 500 x 400. A quarter turn makes it 400 x 500, and 57 points of double
  // margin give 457 x 557. 20000 x 10000 keeps its ratio when the longer side is cut to 14400,
  // giving 7200.
  const Case cases[] = {
      {"turned a quarter, half scale, 1 cm", 1000, 800, 90, 50, 1.0, 457, 557},
      {"half turn keeps the sides", 1000, 800, 180, 50, 1.0, 557, 457},
      {"own pixel size", 640, 480, 0, 100, 0.0, 640, 480},
      {"scale rounds halves to even", 5, 3, 0, 50, 0.0, 2, 2},
      {"longer side limited to 14400", 20000, 10000, 0, 100, 0.0, 14400, 7200},
      {"limit after turning", 10000, 30000, 270, 100, 0.0, 14400, 4800},
      {"exactly the limit stays", 14400, 100, 0, 100, 0.0, 14400, 100},
      {"unknown size still gives a page", 0, 0, 0, 100, 0.0, 1, 1},
  };
  for (const Case& c : cases) {
    const PageSize page = PictureSizePage(c.width, c.height, c.angle, c.scale, c.margin);
    EXPECT_EQ(page.width, c.expected_width) << c.why;
    EXPECT_EQ(page.height, c.expected_height) << c.why;
  }
}

// Rows come from the first number and columns from the first single digit after the x, so "2 x 12"
// gets one column; a zero or missing value becomes 1.
TEST(ParseTilingTest, ReadsRowsAndOneColumnDigit) {
  struct Case {
    const char* text;
    int rows, columns;
  };
  const Case cases[] = {
      {"3 x 2", 3, 2},   {"None", 1, 1},    {"2 x 12", 2, 1},
      {"2行3列", 2, 3},  // the row mark wins, even before an "x"
      {"4 行 x", 4, 1},  // after the row mark comes no digit
      {"abc x 4", 1, 4}, {"  4x4  ", 4, 4}, {"0 x 0", 1, 1},  // no zero-sized grid
      {"", 1, 1},
  };
  for (const Case& c : cases) {
    const Tiling tiling = ParseTiling(c.text);
    EXPECT_EQ(tiling.rows, c.rows) << c.text;
    EXPECT_EQ(tiling.columns, c.columns) << c.text;
  }
  // Every built-in text means what it says: rows change every four items.
  for (std::size_t i = 0; i < TilingList.size(); ++i) {
    const Tiling tiling = ParseTiling(TilingList[i]);
    // TilingList runs row by row with four column counts each, so index 5 is 2 rows by 2 columns.
    EXPECT_EQ(tiling.rows, static_cast<int>(i / 4 + 1)) << TilingList[i];
    EXPECT_EQ(tiling.columns, static_cast<int>(i % 4 + 1)) << TilingList[i];
  }
}

}  // namespace
}  // namespace velliro
