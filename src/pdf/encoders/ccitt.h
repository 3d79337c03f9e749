// CCITT fax coding of bilevel rows: Group 4 (T.6) and Group 3 two-dimensional (T.4).
#pragma once
#include <cstdint>
#include <vector>

namespace velliro {

// Held by the caller for one image; default-constructed before the first row.
struct CCITTCoderState {
  std::vector<std::uint8_t> reference;  // previous row; empty before the first row
  bool started = false;
  int pending_bits = 0;              // 0..7 coded bits not yet written
  std::uint8_t pending_byte = 0;     // those bits, in the most significant bits
  std::vector<std::uint8_t> output;  // whole bytes written so far
};

// row: the next bilevel row (first pixel in the MSB, 1 bits coded as black runs);
// w: its width in pixels. row == nullptr is the end call, where w is not used.
void CCITTEncodeRowG4(const std::uint8_t* row, int w, CCITTCoderState& state);
void CCITTEncodeRowG3TwoD(const std::uint8_t* row, int w, CCITTCoderState& state);

}  // namespace velliro
