/*
 * Table tests for three text helpers. FrameIndexOf reads the frame number after a path's first
 * "::". ReplaceAll substitutes repeatedly until the pattern no longer occurs. PadNumber puts zeros
 * in front of a number's text.
 */
#include <gtest/gtest.h>

#include "common/frame_index.h"
#include "common/pad_number.h"
#include "common/replace_all.h"

namespace velliro {

// Anything other than an optional single sign and digits after the first "::" gives 0, as does a
// value beyond int. So "a::b.tif::4" gives 0, because "b.tif::4" is no number.
TEST(FrameIndexOf, ReadsTheNumberAfterTheFirstDoubleColon) {
  struct Case {
    const char* name;
    int frame;
    const char* why;
  };
  const Case cases[] = {
      {"/pics/scan.tif::2", 2, "plain load name"},
      {"/pics/scan.tif::0", 0, "first frame"},
      {"/pics/scan.tif::0012", 12, "leading zeros"},
      {"/pics/scan.tif", 0, "no frame part"},
      {"/pics/scan.tif::", 0, "empty number"},
      {"/pics/scan.tif::x", 0, "not a number"},
      {"/pics/scan.tif::3x", 0, "trailing garbage"},
      {"/pics/scan.tif:: 3", 0, "blank is not a digit"},
      {"/pics/a::b.tif::4", 0, "text after the FIRST :: counts"},
      {"/pics/scan.tif::99999999999", 0, "out of range"},
      {"/pics/scan.tif::-1", -1, "a signed decimal is still a decimal"},
      {"/pics/scan.tif::+7", 7, "explicit plus"},
      {"/pics/scan.tif::+-7", 0, "two signs"},
      {"/图片/扫描.tif::5", 5, "Unicode name"},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameIndexOf(c.name), c.frame) << c.why;
}

// Replacing repeats over the result, so "aab" with ab to b first becomes "ab" and then "b". A
// replacement that contains its own pattern, and an empty pattern, both leave the text unchanged,
// since repeating them would never end.
TEST(ReplaceAll, ReplacesUntilNoOccurrenceIsLeft) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
    const char* why;
  };
  const Case cases[] = {
      {"共有 %1 个图片，", "%1", "12", "共有 12 个图片，", "message text with a count"},
      {"%1 and %1", "%1", "x", "x and x", "every occurrence"},
      {"aab", "ab", "b", "b", "a replacement that forms a new occurrence is replaced too"},
      {"aaab", "ab", "b", "b", "the chain goes on to the start"},
      {"abc", "x", "y", "abc", "no occurrence"},
      {"abc", "b", "", "ac", "empty replacement deletes"},
      {"abc", "b", "bb", "abc", "replacement holding the pattern: unchanged"},
      {"abc", "", "x", "abc", "empty pattern: unchanged"},
      {"", "a", "b", "", "empty text"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.result) << c.why;
}

// The width counts the whole text, sign included, so -5 at width 4 gets two zeros in front of
// "-5". A width of 0 or below, or a number already as wide, adds nothing.
TEST(PadNumber, PutsZerosInFrontUpToTheWidth) {
  struct Case {
    long long value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {0, 4, "0000"}, {11, 4, "0011"}, {1234, 4, "1234"}, {123456, 4, "123456"},
      {7, 0, "7"},    {7, -3, "7"},    {-5, 4, "00-5"},  // zeros go in front of the text as it is
  };
  for (const auto& c : cases)
    EXPECT_EQ(PadNumber(c.value, c.width), c.text) << c.value << "/" << c.width;
}

}  // namespace velliro
