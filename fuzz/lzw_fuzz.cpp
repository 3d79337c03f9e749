// LZW data must decode back to the input whatever the pieces it came in.
//
// Input: one byte that sets the piece length and a repeat count, then the bytes to code.
// Repeating lets short inputs fill the code table and reach its resets.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pdf/encoders/lzw.h"
#include "pdf/encoders/tiff_oracle_helpers.h"

namespace {

std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& input, std::size_t piece) {
  std::vector<std::uint8_t> output;
  velliro::LZWEncoderStatePtr state;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    velliro::LZWEncode(input.data() + at, std::min(piece, input.size() - at), output, state);
  }
  velliro::LZWEncode(nullptr, 0, output, state);
  if (state) std::abort();
  return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + (data[0] & 0x1F) * 97;
  const int repeats = 1 + (data[0] >> 5) * 3;
  std::vector<std::uint8_t> input;
  for (int r = 0; r < repeats; ++r) input.insert(input.end(), data + 1, data + size);

  const auto whole = Encode(input, input.size());
  if (Encode(input, piece) != whole) std::abort();
  const auto decoded = velliro::testing::DecodeLzw(whole, input.size());
  if (!decoded || *decoded != input) std::abort();
  return 0;
}
