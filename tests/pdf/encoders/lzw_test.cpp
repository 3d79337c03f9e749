/*
 * Tests the streaming LZW encoder. Encode feeds LZWEncode pieces of cycled sizes into one output,
 * then makes an end call with a null pointer, after which the state pointer must be null. Output
 * is checked against hand-written bytes, against the whole-input coding under many cuts, and
 * against libtiff's LZW decoder. Walk reads the codes as an early-change decoder would and reports
 * the widths of the clear codes and the largest table entry.
 */
#include "pdf/encoders/lzw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pdf/encoders/byte_dump.h"
#include "pdf/encoders/tiff_oracle_helpers.h"

namespace velliro {
namespace {

using testing::Hex;

// Codes `input` in pieces of the given sizes (cycled), then makes the end call.
std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& input,
                                 const std::vector<std::size_t>& pieces) {
  std::vector<std::uint8_t> output;
  LZWEncoderStatePtr state;
  std::size_t at = 0;
  // Piece sizes repeat until the input is used up, and the last piece is cut to what remains; an
  // empty input makes only the end call.
  for (std::size_t i = 0; at < input.size(); i = (i + 1) % pieces.size()) {
    const std::size_t n = std::min(pieces[i], input.size() - at);
    LZWEncode(input.data() + at, n, output, state);
    at += n;
  }
  LZWEncode(nullptr, 0, output, state);
  EXPECT_EQ(state, nullptr);
  return output;
}

std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& input) {
  return Encode(input, {input.size()});
}

// Reads the code stream as an early-change decoder would and reports what a reader
// relies on: the widths of the clear codes and the largest code entered in the table.
struct CodeWalk {
  // The code width at which each clear code was read; the first entry is the opening clear.
  std::vector<int> clear_widths;
  int largest_entry = 0;
  // Codes read since the last clear, not counting the clear itself.
  int codes_after_last_clear = 0;
  bool ends_with_eod = false;
};

// Starts at 9 bits with 258 as the next free entry, since 256 is the clear code and 257 is end of
// data.
CodeWalk Walk(const std::vector<std::uint8_t>& data) {
  CodeWalk walk;
  std::size_t bit = 0;
  int width = 9, next = 258;
  bool first_after_clear = true;
  auto read = [&](int n) {
    int code = 0;
    // Bits are read most significant first and across byte boundaries.
    for (int i = 0; i < n; ++i, ++bit) code = code << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1);
    return code;
  };
  // Stops when fewer bits than the current width remain, so the padding in the last byte is never
  // read as a code.
  while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
    const int code = read(width);
    if (code == 257) {
      walk.ends_with_eod = true;
      break;
    }
    if (code == 256) {
      walk.clear_widths.push_back(width);
      width = 9;
      next = 258;
      first_after_clear = true;
      walk.codes_after_last_clear = 0;
      continue;
    }
    ++walk.codes_after_last_clear;
    // The first code after a clear adds no entry; each later code adds the entry next.
    if (!first_after_clear) walk.largest_entry = std::max(walk.largest_entry, next++);
    first_after_clear = false;
    // For example, adding entry 510 makes next 511, and 512 reaches 2 to the 9, so the following
    // code is read in 10 bits.
    if (next + 1 >= (1 << width) && width < 12) ++width;  // early change
  }
  return walk;
}

TEST(LZWEncode, WritesTheStatedBytes) {
  // Codes 256, 65, 258, 65, 257 in 9 bits each.
  EXPECT_EQ(Hex(Encode({0x41, 0x41, 0x41, 0x41})), "80 10 60 44 18 08");
  // One byte: clear, the byte, end of data.
  EXPECT_EQ(Hex(Encode({0x00})), "80 00 20 20");
}

TEST(LZWEncode, PiecesDoNotChangeTheBytes) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> input(20000);
  // Mostly a, b and c with one byte in five random, mixing long repeated strings with scattered
  // odd bytes.
  for (auto& byte : input)
    byte = static_cast<std::uint8_t>(random() % 5 == 0 ? random() : 'a' + random() % 3);
  const auto whole = Encode(input);
  // Single bytes, odd sizes around 256, and a 4096 piece after a single byte all must give exactly
  // the whole-input bytes.
  const std::vector<std::size_t> cuts[] = {{1}, {2, 7}, {253, 254, 255}, {1, 4096}, {3 * 2480}};
  for (const auto& pieces : cuts)
    EXPECT_EQ(Encode(input, pieces), whole) << "first piece " << pieces[0];
}

TEST(LZWEncode, LibtiffDecodesTheInput) {
  std::mt19937 random(9);
  struct Case {
    const char* why;
    std::vector<std::uint8_t> input;
  };
  std::vector<Case> cases;
  cases.push_back({"one byte", {0xFF}});
  cases.push_back({"a long run: codes grow to 12 bits", std::vector<std::uint8_t>(400000, 0x00)});
  std::vector<std::uint8_t> noise(300000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  cases.push_back({"noise: many table resets", noise});
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 700; ++x) {
      rgb.push_back(static_cast<std::uint8_t>(x * 255 / 700));
      rgb.push_back(static_cast<std::uint8_t>(y));
      rgb.push_back(static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 200 : 30));
    }
  cases.push_back({"colour rows", rgb});
  std::vector<std::uint8_t> zeros_and_low;  // keys of 0 (byte 0 after prefix 0) stay in play
  for (int i = 0; i < 100000; ++i)
    zeros_and_low.push_back(static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 2 : 0));
  cases.push_back({"zeros and ones", zeros_and_low});
  for (const auto& c : cases) {
    const auto decoded =
        testing::DecodeLzw(Encode(c.input, {1 + c.input.size() / 7}), c.input.size());
    ASSERT_TRUE(decoded.has_value()) << c.why;
    EXPECT_TRUE(*decoded == c.input) << c.why;
  }
}

TEST(LZWEncode, ResetsWhenTheNextFreeCodeReaches4094) {
  std::mt19937 random(1);
  std::vector<std::uint8_t> noise(20000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  const CodeWalk walk = Walk(Encode(noise));
  ASSERT_FALSE(walk.clear_widths.empty());
  EXPECT_EQ(walk.clear_widths.front(), 9) << "the opening clear code";
  ASSERT_GE(walk.clear_widths.size(), 3u) << "noise fills the table several times";
  // After the opening clear, each reset comes only once codes have grown to 12 bits.
  for (std::size_t i = 1; i < walk.clear_widths.size(); ++i) EXPECT_EQ(walk.clear_widths[i], 12);
  EXPECT_EQ(walk.largest_entry, 4093);
  EXPECT_TRUE(walk.ends_with_eod);
}

}  // namespace
}  // namespace velliro
