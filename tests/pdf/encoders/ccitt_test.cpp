/*
 * Checks the CCITT row coders for G4 and two-dimensional G3. It compares exact bytes for tiny
 * uniform images, inspects the state after each row call, confirms that widths below one are
 * refused, and round-trips images through libtiff's fax decoder. A coder is called once per row
 * with the same CCITTCoderState, which carries the output, the pending bits and the reference row
 * between calls. A final call with a null row and width 0 ends the stream. Decoded results are
 * compared with Packed, since the images carry noise past their width.
 */
#include "pdf/encoders/ccitt.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "pdf/encoders/bilevel_patterns.h"
#include "pdf/encoders/byte_dump.h"
#include "pdf/encoders/tiff_oracle_helpers.h"

namespace velliro {
namespace {

using testing::BilevelImage;
using testing::FaxKind;
using testing::Hex;
using testing::Pattern;

using RowCoder = void (*)(const std::uint8_t*, int, CCITTCoderState&);

RowCoder CoderFor(FaxKind kind) {
  // Any kind other than G4 selects the two-dimensional G3 coder.
  return kind == FaxKind::G4 ? CCITTEncodeRowG4 : CCITTEncodeRowG3TwoD;
}

std::vector<std::uint8_t> Encode(FaxKind kind, const BilevelImage& image) {
  CCITTCoderState state;
  for (int y = 0; y < image.rows; ++y) CoderFor(kind)(image.Row(y), image.width, state);
  // The end call finishes the stream and leaves no bits pending; without it the output lacks its
  // ending.
  CoderFor(kind)(nullptr, 0, state);
  return state.output;
}

BilevelImage Uniform(int width, int rows, bool black) {
  BilevelImage image(width, rows);
  // Sets every pixel inside the width and leaves the padding bits zero.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) image.Set(x, y, black);
  return image;
}

TEST(CCITTEncode, WritesTheStatedBytes) {
  struct Case {
    const char* why;
    FaxKind kind;
    int width, rows;
    bool black;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"three V0, EOFB, five 0 bits", FaxKind::G4, 100, 3, false, {0xE0, 0x02, 0x00, 0x20}},
      {"horizontal with white 0 and black 8",
       FaxKind::G4,
       8,
       1,
       true,
       {0x26, 0xA2, 0x80, 0x08, 0x00, 0x80}},
      {"second black row is V0", FaxKind::G4, 8, 2, true, {0x26, 0xA2, 0xE0, 0x02, 0x00, 0x20}},
      {"EOL, tag 1, white 8, final EOL", FaxKind::G3TwoD, 8, 1, false, {0x00, 0x1C, 0xC0, 0x04}},
      {"second row: EOL, tag 0, V0",
       FaxKind::G3TwoD,
       8,
       2,
       false,
       {0x00, 0x1C, 0xC0, 0x05, 0x00, 0x10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Encode(c.kind, Uniform(c.width, c.rows, c.black))), Hex(c.expected)) << c.why;
  }
}

TEST(CCITTEncode, EveryCallWritesWholeBytesAndEndsAligned) {
  // Width 77 is not a multiple of 8, so rows end mid-byte and bits stay pending between calls.
  const auto image = testing::MakeBilevel(Pattern::TextLike, 77, 30, 3);
  for (FaxKind kind : {FaxKind::G4, FaxKind::G3TwoD}) {
    CCITTCoderState state;
    std::size_t bits_so_far = 0;
    for (int y = 0; y < image.rows; ++y) {
      CoderFor(kind)(image.Row(y), image.width, state);
      // Fewer than 8 pending bits means every complete byte has already gone to the output.
      ASSERT_LT(state.pending_bits, 8);
      // Nothing is held back but the pending bits.
      ASSERT_GE(state.output.size() * 8 + static_cast<std::size_t>(state.pending_bits),
                bits_so_far);
      // Keeps the running total so the next row is checked against it.
      bits_so_far = state.output.size() * 8 + static_cast<std::size_t>(state.pending_bits);
    }
    CoderFor(kind)(nullptr, 0, state);
    EXPECT_EQ(state.pending_bits, 0);
    // An empty reference row shows the end call has reset the state for a fresh image.
    EXPECT_TRUE(state.reference.empty());
    EXPECT_EQ(state.output, Encode(kind, image))
        << "a state is good for the next image after the end call";
  }
}

TEST(CCITTEncode, RefusesRowsWithoutPixels) {
  CCITTCoderState state;
  const std::uint8_t row[4] = {};
  // Both width 0 and a negative width must throw invalid_argument.
  EXPECT_THROW(CCITTEncodeRowG4(row, 0, state), std::invalid_argument);
  EXPECT_THROW(CCITTEncodeRowG3TwoD(row, -5, state), std::invalid_argument);
}

// libtiff's fax decoder must give back exactly the bits we coded, for both codings, at
// widths around every byte and group boundary and across the long-run codes.
TEST(CCITTEncode, LibtiffDecodesTheInputBits) {
  const int widths[] = {1,  2,   7,   8,   9,   15,   16,   17,   31,   32,   33,   63,   64,
                        65, 100, 127, 255, 257, 1000, 1728, 1729, 2480, 2560, 2561, 2623, 3000};
  const Pattern patterns[] = {Pattern::AllWhite, Pattern::AllBlack,       Pattern::Random,
                              Pattern::TextLike, Pattern::EveryRunLength, Pattern::LongRuns};
  for (FaxKind kind : {FaxKind::G4, FaxKind::G3TwoD}) {
    for (Pattern pattern : patterns) {
      for (int width : widths) {
        // EveryRunLength needs 82 rows to meet all its make-up codes, so it gets 90; the other
        // patterns use 12.
        const int rows = pattern == Pattern::EveryRunLength ? 90 : 12;
        // The width doubles as the seed, so every width gets a different image.
        const auto image = testing::MakeBilevel(pattern, width, rows, static_cast<unsigned>(width));
        const auto decoded = testing::DecodeFax(Encode(kind, image), kind, width, rows);
        const auto label = testing::PatternName(pattern) + ", width " + std::to_string(width) +
                           (kind == FaxKind::G4 ? ", G4" : ", G3");
        ASSERT_TRUE(decoded.has_value()) << label;
        ASSERT_EQ(*decoded, image.Packed()) << label;
      }
    }
  }
}

TEST(CCITTEncode, LibtiffDecodesAFullPage) {
  // A large text-like page puts thousands of rows, each coded against the one above, into a single
  // stream.
  const auto page = testing::MakeBilevel(Pattern::TextLike, 2480, 3508, 11);
  for (FaxKind kind : {FaxKind::G4, FaxKind::G3TwoD}) {
    const auto decoded = testing::DecodeFax(Encode(kind, page), kind, page.width, page.rows);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, page.Packed());
  }
}

}  // namespace
}  // namespace velliro
