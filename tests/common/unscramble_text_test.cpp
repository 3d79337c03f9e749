/*
 * Checks UnscrambleText, which lowers each Unicode code point by one and encodes the result as
 * UTF-8 again. A character may get shorter that way, as U+0080 falling to the one-byte U+007F
 * shows.
 */
#include "common/unscramble_text.h"

#include <gtest/gtest.h>

namespace velliro {
namespace {

TEST(UnscrambleText, DecreasesEveryCharacterByOne) {
  const struct {
    const char* scrambled;
    const char* plain;
    const char* why;
  } cases[] = {
      {"", "", "empty"},
      {"iuuqt;00", "https://", "ASCII, order kept"},
      {"!", " ", "lowest printable"},
      {"\xC3\xAA", "\xC3\xA9", "two-byte character: U+00EA to U+00E9"},
      {"\xC2\x80", "\x7F", "U+0080 becomes a one-byte character"},
      {"\xE4\xB8\xAE", "\xE4\xB8\xAD", "Chinese character U+4E2E to U+4E2D"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnscrambleText(c.scrambled), c.plain) << c.why;
}

}  // namespace
}  // namespace velliro
