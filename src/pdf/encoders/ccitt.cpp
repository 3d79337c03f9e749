#include "pdf/encoders/ccitt.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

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
  if (w < 1)
    throw std::invalid_argument("CCITT row width must be at least 1, got " + std::to_string(w));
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

// The changing elements of a row: every position whose pixel differs from the one before
// it (the pixel before the row counts as white), then w three times so that lookups a
// few elements past the last stay in range. Element i turns the row black when i is even.
// The list only grows, so rows after the first write into memory already there.
void FindChanges(const std::uint8_t* row, int w, std::vector<int>& changes) {
  if (changes.size() < static_cast<std::size_t>(w) + 3)
    changes.resize(static_cast<std::size_t>(w) + 3);
  int* out = changes.data();
  const int bytes = (w + 7) / 8;
  std::uint64_t carry = 0;  // the last pixel of the previous word
  for (int i = 0; i < bytes; i += 8) {
    std::uint64_t word = 0;
    if (i + 8 <= bytes) {
      std::memcpy(&word, row + i, 8);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    } else {
      for (int k = 0; i + k < bytes; ++k)
        word |= static_cast<std::uint64_t>(row[i + k]) << (56 - 8 * k);
    }
    std::uint64_t diff = word ^ ((word >> 1) | (carry << 63));
    carry = word & 1;
    const int base = i * 8;
    while (diff != 0) {
      const int lead = std::countl_zero(diff);
      if (base + lead >= w) break;
      *out++ = base + lead;
      diff &= ~(std::uint64_t{1} << (63 - lead));
    }
  }
  out[0] = out[1] = out[2] = w;
}

// Walks the changing elements of the row and of the reference row: a0 only moves right,
// so each list is passed once.
void CodeRowTwoDimensional(const std::uint8_t* row, const std::uint8_t* reference, int w,
                           FaxBitWriter& out) {
  thread_local std::vector<int> coding;
  thread_local std::vector<int> above;
  FindChanges(row, w, coding);
  FindChanges(reference, w, above);
  int a0 = -1;         // the imaginary white pixel before the row
  std::size_t ia = 0;  // the first element of the row right of a0; odd when a0 is black
  std::size_t ib = 0;  // the first element of the reference row right of a0
  for (;;) {
    const int a1 = coding[ia];
    while (above[ib] <= a0) ++ib;
    // b1 is the first element right of a0 that turns to the colour a0 is not.
    const std::size_t j = ib + ((ib - ia) & 1);
    const int b1 = above[j];
    const int b2 = above[j + 1];
    if (b2 < a1) {
      out.Put(kPassCode);
      a0 = b2;
    } else if (const int d = b1 - a1; d >= -3 && d <= 3) {
      out.Put(kVerticalCodes[d + 3]);
      a0 = a1;
    } else {
      const int a2 = coding[ia + 1];
      const bool a0_black = (ia & 1) != 0;
      out.Put(kHorizontalCode);
      out.PutRun(a1 - std::max(a0, 0), a0_black);
      out.PutRun(a2 - a1, !a0_black);
      a0 = a2;
    }
    if (a0 >= w) break;
    while (coding[ia] <= a0) ++ia;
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
