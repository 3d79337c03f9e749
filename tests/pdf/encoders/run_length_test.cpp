/*
 * Checks RunLengthEncode against hand-written bytes and against a decoder written from the
 * RunLengthDecode rules. It also checks RunLengthBound, which must hold for mixed input and be met
 * exactly by the worst case. Encode sizes its buffer with the bound, then shrinks it to the length
 * the encoder returns.
 */
#include "pdf/encoders/run_length.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pdf/encoders/byte_dump.h"

namespace velliro {
namespace {

using testing::Hex;

std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& source) {
  std::vector<std::uint8_t> out(RunLengthBound(source.size()));
  out.resize(RunLengthEncode(source.data(), source.size(), out.data()));
  return out;
}

// The RunLengthDecode filter as the PDF reference defines it.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  // Byte 128 ends the data, and running out of bytes also stops decoding.
  while (i < data.size() && data[i] != 128) {
    const int length = data[i++];
    // Lengths 0 to 127 copy the next length + 1 bytes; 129 to 255 repeat the next byte 257 -
    // length times, e.g. 0xFF gives 2 copies and 0x81 gives 128.
    if (length < 128) {
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                 data.begin() + static_cast<std::ptrdiff_t>(i) + length + 1);
      i += static_cast<std::size_t>(length) + 1;
    } else {
      out.insert(out.end(), static_cast<std::size_t>(257 - length), data[i++]);
    }
  }
  return out;
}

std::vector<std::uint8_t> Distinct(int n) {
  std::vector<std::uint8_t> bytes;
  // Values wrap after 255.
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

TEST(RunLengthEncode, WritesTheStatedBytes) {
  std::vector<std::uint8_t> distinct_130 = Distinct(130);
  std::vector<std::uint8_t> expected_130 = Distinct(128);
  // 130 distinct bytes code as 0x7F with the first 128, then 0x01 with bytes 128 and 129, then the
  // end byte 0x80.
  expected_130.insert(expected_130.begin(), 0x7F);
  for (std::uint8_t b : {0x01, 0x80, 0x81, 0x80}) expected_130.push_back(b);

  struct Case {
    const char* why;
    std::vector<std::uint8_t> source, expected;
  };
  const Case cases[] = {
      {"no bytes: only the end byte", {}, {0x80}},
      {"a literal keeps the first of a repeat",
       {0x78, 0x61, 0x61, 0x61},
       {0x01, 0x78, 0x61, 0xFF, 0x61, 0x80}},
      {"two runs back to back", {0x61, 0x61, 0x62, 0x62, 0x62}, {0xFF, 0x61, 0xFE, 0x62, 0x80}},
      {"runs hold at most 128",
       std::vector<std::uint8_t>(129, 0x07),
       {0x81, 0x07, 0x00, 0x07, 0x80}},
      {"literals hold at most 128", distinct_130, expected_130},
      {"a single byte is a literal of one", {0x42}, {0x00, 0x42, 0x80}},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Encode(c.source)), Hex(c.expected)) << c.why;
}

TEST(RunLengthEncode, DecodesBackWithinTheBound) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    // Mixed stretches of repeats and noise, so runs and literals meet at every length.
    std::vector<std::uint8_t> source;
    // Up to 11 stretches of 0 to 299 bytes, each either one repeated value from 0 to 2 or noise
    // over 0 to 3.
    const int stretches = static_cast<int>(random() % 12);
    for (int s = 0; s < stretches; ++s) {
      const int length = static_cast<int>(random() % 300);
      if (random() % 2 == 0) {
        source.insert(source.end(), static_cast<std::size_t>(length),
                      static_cast<std::uint8_t>(random() % 3));
      } else {
        for (int i = 0; i < length; ++i) source.push_back(static_cast<std::uint8_t>(random() % 4));
      }
    }
    const auto coded = Encode(source);
    ASSERT_LE(coded.size(), RunLengthBound(source.size()));
    ASSERT_EQ(Decode(coded), source) << "trial " << trial;
  }
  // The worst case: every literal stops after two bytes at a repeat that is no run.
  for (std::size_t n : {1u, 2u, 3u, 300u, 301u}) {
    std::vector<std::uint8_t> pairs;  // a b b c c d d ...
    // n = 5, for example, gives 0, 1, 1, 2, 2.
    for (std::size_t i = 0; i < n; ++i) pairs.push_back(static_cast<std::uint8_t>((i + 1) / 2));
    const auto coded = Encode(pairs);
    EXPECT_EQ(coded.size(), RunLengthBound(n)) << n;
    EXPECT_EQ(Decode(coded), pairs) << n;
  }
}

}  // namespace
}  // namespace velliro
