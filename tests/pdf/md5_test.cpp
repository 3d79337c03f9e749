/*
 * Checks the Md5 hasher against fixed digests. Each input is fed once in a single Update call and
 * once one byte per call, so bytes buffered across calls must give the same digest as one call.
 */
#include "pdf/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace velliro {
namespace {

std::string Hex(const std::array<std::uint8_t, 16>& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // Each byte becomes two lowercase hex digits, high nibble first: 0x3A gives "3a".
  for (auto b : digest) (text += kHex[b >> 4]) += kHex[b & 15];
  return text;
}

TEST(Md5, KnownDigests) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      // 80 bytes: padding spills into a second block
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    Md5 whole;
    whole.Update(c.input.data(), c.input.size());
    EXPECT_EQ(Hex(whole.Finish()), c.digest) << c.input;
    Md5 pieces;  // the same bytes fed one at a time
    for (char ch : c.input) pieces.Update(&ch, 1);
    EXPECT_EQ(Hex(pieces.Finish()), c.digest) << c.input;
  }
}

}  // namespace
}  // namespace velliro
