#include "pdf/encoders/lzw.h"

#include <array>

namespace velliro {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndOfDataCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kResetAtCode = 4094;  // the table never grows past 4093
constexpr int kHashSize = 5003;     // prime, a little above 4096
constexpr int kHashShift = 4;
constexpr std::size_t kBlockLimit = 254;

// The coder's running values. The hot loop copies them into a local: output bytes are
// written through a byte pointer, which could alias fields of a shared object and force
// a reload on every input byte.
struct Registers {
  int width = 9;
  int limit = 511;
  int next_free = kFirstFreeCode;
  bool clearing = false;
  int prefix = 0;
  std::uint32_t accumulator = 0;  // filled from the most significant end
  int accumulated_bits = 0;
  std::size_t block_fill = 0;
};

// A slot holds its key (byte * 4096 + prefix, 20 bits) above its code (12 bits), so one
// 32-bit load serves a probe and the table stays small enough for the first-level cache.
// The key field is all ones when the slot is empty, which no key reaches.
using HashSlot = std::uint32_t;
constexpr HashSlot kEmptySlot = 0xFFFFFFFFu;
constexpr std::uint32_t kEmptyKey = kEmptySlot >> 12;
inline std::uint32_t KeyOf(HashSlot slot) { return slot >> 12; }
inline int CodeOf(HashSlot slot) { return static_cast<int>(slot & 0xFFF); }

}  // namespace

struct LZWEncoderState {
  Registers registers;
  std::array<std::uint8_t, 256> block{};
  std::array<HashSlot, kHashSize> hash;
};

namespace {

void FlushBlock(std::uint8_t* block, std::size_t& fill, std::vector<std::uint8_t>& output) {
  output.insert(output.end(), block, block + fill);
  fill = 0;
}

// Packs `code` at the current width behind the bits already held.
inline void PackCode(int code, Registers& r, std::uint8_t* block,
                     std::vector<std::uint8_t>& output) {
  r.accumulator |= static_cast<std::uint32_t>(code) << (32 - r.accumulated_bits - r.width);
  r.accumulated_bits += r.width;
  // At most 7 + 12 bits are held, so one code gives one or two whole bytes.
  block[r.block_fill++] = static_cast<std::uint8_t>(r.accumulator >> 24);
  r.accumulator <<= 8;
  r.accumulated_bits -= 8;
  if (r.accumulated_bits >= 8) {
    block[r.block_fill++] = static_cast<std::uint8_t>(r.accumulator >> 24);
    r.accumulator <<= 8;
    r.accumulated_bits -= 8;
  }
  if (r.block_fill >= kBlockLimit) FlushBlock(block, r.block_fill, output);  // the block holds 256
}

// Early change: the width grows right after the code written while the next free code
// reaches the limit. The limit at width 12 is 4095, above any free code, so 12 stays.
inline void WidenIfFull(Registers& r) {
  if (r.next_free >= r.limit) {
    ++r.width;
    r.limit = r.width == 12 ? 4095 : (1 << r.width) - 1;
  }
}

// Writes `code`, then applies a pending reset of the width or widens it.
inline void WriteCode(int code, Registers& r, std::uint8_t* block,
                      std::vector<std::uint8_t>& output) {
  PackCode(code, r, block, output);
  if (r.clearing) {
    r.width = 9;
    r.limit = 511;
    r.clearing = false;
  } else {
    WidenIfFull(r);
  }
}

void ClearTable(LZWEncoderState& state) { state.hash.fill(kEmptySlot); }

void Start(LZWEncoderState& state, std::uint8_t first, std::vector<std::uint8_t>& output) {
  ClearTable(state);
  state.registers.prefix = first;
  WriteCode(kClearCode, state.registers, state.block.data(), output);
}

void Encode(LZWEncoderState& state, const std::uint8_t* bytes, std::size_t count,
            std::vector<std::uint8_t>& output) {
  Registers r = state.registers;
  std::uint8_t* block = state.block.data();
  HashSlot* hash = state.hash.data();
  for (std::size_t index = 0; index < count; ++index) {
    const int c = bytes[index];
    const auto key = static_cast<std::uint32_t>((c << 12) + r.prefix);
    int slot = (c << kHashShift) ^ r.prefix;
    HashSlot held = hash[slot];
    if (KeyOf(held) == key) {
      r.prefix = CodeOf(held);
      continue;
    }
    if (held != kEmptySlot) {
      // Another string holds the slot: probe backwards by a step that depends on it, up
      // to an empty slot or one whose key is 0.
      const int step = slot == 0 ? 1 : kHashSize - slot;
      do {
        slot -= step;
        if (slot < 0) slot += kHashSize;
        held = hash[slot];
      } while (KeyOf(held) != key && KeyOf(held) - 1 < kEmptyKey - 1);  // a key of 1 to 0xFFFFE
      if (KeyOf(held) == key) {
        r.prefix = CodeOf(held);
        continue;
      }
    }
    // The string ends here: write it and enter it extended by c, or start over when
    // the table is full.
    PackCode(r.prefix, r, block, output);  // no clear code is pending here
    WidenIfFull(r);
    r.prefix = c;
    if (r.next_free >= kResetAtCode) {
      ClearTable(state);
      r.next_free = kFirstFreeCode;
      r.clearing = true;
      WriteCode(kClearCode, r, block, output);
    } else {
      hash[slot] = key << 12 | static_cast<std::uint32_t>(r.next_free++);
    }
  }
  state.registers = r;
}

void Finish(LZWEncoderState& state, std::vector<std::uint8_t>& output) {
  Registers& r = state.registers;
  WriteCode(r.prefix, r, state.block.data(), output);
  WriteCode(kEndOfDataCode, r, state.block.data(), output);
  if (r.accumulated_bits > 0)
    state.block[r.block_fill++] = static_cast<std::uint8_t>(r.accumulator >> 24);
  FlushBlock(state.block.data(), r.block_fill, output);
}

}  // namespace

void LZWEncoderStateDeleter::operator()(LZWEncoderState* state) const { delete state; }

void LZWEncode(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& output,
               LZWEncoderStatePtr& state) {
  if (bytes == nullptr && count == 0) {
    if (state) {
      Finish(*state, output);
      state.reset();
    }
    return;
  }
  if (count == 0) return;
  if (!state) {
    state.reset(new LZWEncoderState);
    Start(*state, bytes[0], output);
    ++bytes;
    --count;
  }
  Encode(*state, bytes, count, output);
}

}  // namespace velliro
