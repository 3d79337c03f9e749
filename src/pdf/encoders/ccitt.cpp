#include "pdf/encoders/ccitt.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "pdf/encoders/ccitt_tables.h"
#include "pdf/encoders/fax_bit_writer.h"
#include "pdf/encoders/find_colour.h"

namespace velliro {
namespace {

constexpr FaxCode kTagOneDimensional{0b1, 1};
constexpr FaxCode kTagTwoDimensional{0b0, 1};

// Bytes read from each row and kept as reference: whole 32-bit groups.
std::size_t ReferenceBytes(int w) { return (static_cast<std::size_t>(w) + 31) / 32 * 4; }

void CheckWidth(int w) {
  if (w < 1) throw std::invalid_argument("CCITT row width must be at least 1, got " + std::to_string(w));
}

void CodeRowOneDimensional(const std::uint8_t* row, int w, FaxBitWriter& out) {
  int p = 0;
  bool black = false;
  while (p < w) {
    const int q = FindColour(row, p, !black, w);
    out.PutRun(q - p, black);
    p = q;
    black = !black;
  }
}

void CodeRowTwoDimensional(const std::uint8_t* row, const std::uint8_t* reference, int w,
                           FaxBitWriter& out) {
  int a0 = 0;
  bool at_start = true;  // a0 is the imaginary white pixel before the row
  int a1 = FindColour(row, 0, true, w);
  int b1 = FindColour(reference, 0, true, w);
  for (;;) {
    const bool b1_black = b1 < w && PixelIsBlack(reference, b1);
    const int b2 = FindColour(reference, b1, !b1_black, w);
    if (b2 < a1) {
      out.Put(kPassCode);
      a0 = b2;
    } else if (const int d = b1 - a1; d >= -3 && d <= 3) {
      out.Put(kVerticalCodes[d + 3]);
      a0 = a1;
    } else {
      const int a2 = a1 < w ? FindColour(row, a1, !PixelIsBlack(row, a1), w) : w;
      const bool a0_black = !at_start && PixelIsBlack(row, a0);
      out.Put(kHorizontalCode);
      out.PutRun(a1 - a0, a0_black);
      out.PutRun(a2 - a1, !a0_black);
      a0 = a2;
    }
    at_start = false;
    if (a0 >= w) break;
    const bool black = PixelIsBlack(row, a0);
    a1 = FindColour(row, a0, !black, w);
    b1 = FindColour(reference, FindColour(reference, a0, black, w), !black, w);
  }
}

void KeepAsReference(const std::uint8_t* row, int w, CCITTCoderState& state) {
  state.reference.resize(ReferenceBytes(w));
  std::memcpy(state.reference.data(), row, state.reference.size());
}

void EndImage(CCITTCoderState& state, int eol_count) {
  FaxBitWriter out(state);
  for (int i = 0; i < eol_count; ++i) out.Put(kEolCode);
  out.PadToByte();
  out.Finish();
  state.reference.clear();
  state.reference.shrink_to_fit();
  state.started = false;
}

}  // namespace

void CCITTEncodeRowG4(const std::uint8_t* row, int w, CCITTCoderState& state) {
  if (row == nullptr) {
    EndImage(state, 2);  // EOFB of T.6
    return;
  }
  CheckWidth(w);
  if (!state.started || state.reference.size() != ReferenceBytes(w)) {
    state.reference.assign(ReferenceBytes(w), 0);  // the row above the first is white
    state.started = true;
  }
  FaxBitWriter out(state);
  CodeRowTwoDimensional(row, state.reference.data(), w, out);
  out.Finish();
  KeepAsReference(row, w, state);
}

void CCITTEncodeRowG3TwoD(const std::uint8_t* row, int w, CCITTCoderState& state) {
  if (row == nullptr) {
    EndImage(state, 1);
    return;
  }
  CheckWidth(w);
  FaxBitWriter out(state);
  out.Put(kEolCode);
  if (!state.started || state.reference.size() != ReferenceBytes(w)) {
    out.Put(kTagOneDimensional);
    CodeRowOneDimensional(row, w, out);
    state.started = true;
  } else {
    out.Put(kTagTwoDimensional);
    CodeRowTwoDimensional(row, state.reference.data(), w, out);
  }
  out.Finish();
  KeepAsReference(row, w, state);
}

}  // namespace velliro
