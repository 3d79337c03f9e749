/*
 * Tests the Flate encoder with PNG row prediction. EncodeRows feeds FlateEncodeRow one row per
 * call and finishes with a null row, after which the state pointer must be null. Inflate undoes
 * the zlib stream and Unpredict undoes the per-row filters, so a round trip must give the pixels
 * back, both with the true row count and with a huge one. PredictRow is also checked directly: it
 * writes the chosen filter type, then the filtered bytes. It picks the filter whose residuals,
 * weighted by distance from zero modulo 256, have the smallest sum, and a tie goes to the lower
 * type.
 */
#include "pdf/encoders/flate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace velliro {
namespace {

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& coded) {
  // Starts at 64 KiB and doubles whenever the output is full, so output of any size fits.
  std::vector<std::uint8_t> out(1 << 16);
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = const_cast<Bytef*>(coded.data());
  z.avail_in = static_cast<uInt>(coded.size());
  std::size_t used = 0;
  int status = Z_OK;
  // Z_OK means there is more to do; any other status ends the loop and must be Z_STREAM_END.
  while (status == Z_OK) {
    if (used == out.size()) out.resize(out.size() * 2);
    z.next_out = out.data() + used;
    z.avail_out = static_cast<uInt>(out.size() - used);
    status = inflate(&z, Z_NO_FLUSH);
    // used counts every byte inflate has written so far, across all passes.
    used = out.size() - z.avail_out;
  }
  EXPECT_EQ(status, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "nothing after the end of the stream";
  inflateEnd(&z);
  out.resize(used);
  return out;
}

// Undoes the PNG predictors as a PDF reader does (Predictor 15).
std::vector<std::uint8_t> Unpredict(const std::vector<std::uint8_t>& data, std::size_t row_bytes,
                                    int bpp, std::vector<int>* types = nullptr) {
  // Each row in data is a filter-type byte followed by row_bytes bytes; a trailing partial row is
  // dropped.
  std::vector<std::uint8_t> out;
  // The row above the first row is all zeros, as PNG defines.
  std::vector<std::uint8_t> previous(row_bytes, 0);
  for (std::size_t at = 0; at + row_bytes + 1 <= data.size(); at += row_bytes + 1) {
    const int type = data[at];
    if (types) types->push_back(type);
    std::vector<std::uint8_t> row(row_bytes);
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // a is the byte bpp places to the left in the row being decoded, b the byte above and c the
      // one above-left; to the left of the first pixel they count as 0.
      const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(bpp) ? previous[i - bpp] : 0;
      // Type 0, and any type above 4, adds nothing.
      int predicted = 0;
      if (type == 1) predicted = a;
      if (type == 2) predicted = b;
      if (type == 3) predicted = (a + b) / 2;
      if (type == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        // Paeth prefers a, then b, then c when distances tie.
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      // Adding modulo 256 through the uint8 cast undoes the encoder's subtraction.
      row[i] = static_cast<std::uint8_t>(data[at + 1 + i] + predicted);
    }
    out.insert(out.end(), row.begin(), row.end());
    previous = row;
  }
  return out;
}

// rows_hint 0: the true row count. A huge hint takes the streaming path meant for pictures
// too large to gather.
std::vector<std::uint8_t> EncodeRows(const std::vector<std::uint8_t>& pixels, std::size_t row_bytes,
                                     int bpp, std::size_t rows_hint = 0) {
  std::vector<std::uint8_t> coded;
  FlateEncoderStatePtr state;
  // rows goes with every row call; the end call passes 0 rows and a null row.
  const std::size_t rows = rows_hint ? rows_hint : pixels.size() / row_bytes;
  for (std::size_t at = 0; at < pixels.size(); at += row_bytes) {
    FlateEncodeRow(pixels.data() + at, row_bytes, bpp, rows, coded, state);
  }
  FlateEncodeRow(nullptr, 0, bpp, 0, coded, state);
  // After the end call the encoder must have released its state.
  EXPECT_EQ(state, nullptr);
  return coded;
}

TEST(FlateEncode, RoundTripsThroughInflateAndThePredictors) {
  std::mt19937 random(7);
  const struct {
    std::size_t row_bytes;
    int bpp;
    int rows;
    bool noisy;
  } cases[] = {{1, 1, 1, true},     {5, 1, 9, true},     {300, 3, 40, false},
               {301, 1, 17, false}, {3000, 3, 70, true}, {64, 4, 3, false}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> pixels(c.row_bytes * static_cast<std::size_t>(c.rows));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Smooth ramps with some noise, so every filter gets its turn.
      pixels[i] = static_cast<std::uint8_t>(i * 3 / (c.bpp + 1) + (c.noisy ? random() % 9 : 0));
    }
    // whole uses the true row count, e.g. the 3000 by 70 case with 3 bytes per pixel.
    const std::vector<std::uint8_t> whole = EncodeRows(pixels, c.row_bytes, c.bpp);
    EXPECT_EQ(Unpredict(Inflate(whole), c.row_bytes, c.bpp), pixels)
        << c.row_bytes << " x " << c.rows;
    // 1 << 30 rows claims a picture far larger than the data, which forces the streaming path; it
    // must decode to the same pixels.
    const std::vector<std::uint8_t> streamed = EncodeRows(pixels, c.row_bytes, c.bpp, 1u << 30);
    EXPECT_EQ(Unpredict(Inflate(streamed), c.row_bytes, c.bpp), pixels)
        << "streamed " << c.row_bytes;
  }
}

TEST(FlateEncode, PicksTheFilterWithTheSmallestSignedSum) {
  const std::size_t n = 12;
  std::vector<std::uint8_t> out(n + 1);
  const std::vector<std::uint8_t> flat(n, 0);
  std::vector<std::uint8_t> ramp(n), same_as_above(n);
  for (std::size_t i = 0; i < n; ++i) ramp[i] = static_cast<std::uint8_t>(10 * i);
  for (std::size_t i = 0; i < n; ++i)
    same_as_above[i] = static_cast<std::uint8_t>(200 - 7 * i * i % 50);
  // Flat zeros leave zero residuals under every filter, so all sums tie at 0.
  PredictRow(flat.data(), nullptr, n, 1, out.data());
  EXPECT_EQ(out[0], kPngFilterNone) << "a tie keeps the first filter";
  // Ramp 0, 10, ..., 110: Sub leaves 0 then eleven 10s, a sum of 110, against 660 with no filter.
  PredictRow(ramp.data(), nullptr, n, 1, out.data());
  EXPECT_EQ(out[0], kPngFilterSub);
  // With the row as its own row above, Up leaves every residual 0.
  PredictRow(same_as_above.data(), same_as_above.data(), n, 1, out.data());
  EXPECT_EQ(out[0], kPngFilterUp);
  for (std::size_t i = 1; i <= n; ++i) EXPECT_EQ(out[i], 0);
  // Bytes just below 256 weigh little: -1 is as close to zero as 1.
  std::vector<std::uint8_t> down(n);
  for (std::size_t i = 0; i < n; ++i) down[i] = static_cast<std::uint8_t>(250 - i);
  // For 250 down to 239, Sub leaves 250 then eleven -1s, weighing 6 + 11 = 17, while no filter
  // weighs 6 + 7 + ... + 17 = 138.
  PredictRow(down.data(), nullptr, n, 1, out.data());
  EXPECT_EQ(out[0], kPngFilterSub);
}

// The choice made sixteen bytes at a time is the one the plain rule makes, for every
// pixel width and for rows with tails of every length.
TEST(FlateEncode, ChoosesAsThePlainRuleDoes) {
  std::mt19937 random(11);
  // Maps a residual to its distance from zero modulo 256, e.g. 255 and 1 both weigh 1.
  const auto weight = [](int v) {
    v &= 0xFF;
    return v < 128 ? v : 256 - v;
  };
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t n = 1 + random() % 120;
    const std::size_t bpp = 1 + random() % 4;
    std::vector<std::uint8_t> above(n), row(n), out(n + 1);
    const int noise = 1 + static_cast<int>(random() % 200);
    for (std::size_t i = 0; i < n; ++i) {
      // above rises with a slope of 0 to 6 plus noise, and row differs from it by fresh noise
      // below noise.
      above[i] = static_cast<std::uint8_t>(i * (trial % 7) + random() % noise);
      row[i] = static_cast<std::uint8_t>(above[i] + random() % noise);
    }
    long sums[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
      const int x = row[i], a = i >= bpp ? row[i - bpp] : 0, b = above[i],
                c = i >= bpp ? above[i - bpp] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const int predicted[5] = {0, a, b, (a + b) / 2, paeth};
      for (int t = 0; t < 5; ++t) sums[t] += weight(x - predicted[t]);
    }
    int best = 0;
    for (int t = 1; t < 5; ++t) {
      // Strict less-than keeps the lowest type on a tie, which is the rule PredictRow must match.
      if (sums[t] < sums[best]) best = t;
    }
    PredictRow(row.data(), above.data(), n, static_cast<int>(bpp), out.data());
    ASSERT_EQ(out[0], best) << "trial " << trial;
    // Undo it with the row above as the reference.
    std::vector<std::uint8_t> back(n);
    for (std::size_t i = 0; i < n; ++i) {
      const int a = i >= bpp ? back[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int predicted[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
      // Decoding left to right, with back as the current row, mirrors what a reader does for the
      // chosen type.
      back[i] = static_cast<std::uint8_t>(out[i + 1] + predicted[best]);
    }
    ASSERT_EQ(back, row) << "trial " << trial;
  }
}

}  // namespace
}  // namespace velliro
