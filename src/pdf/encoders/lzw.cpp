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

}  // namespace

struct LZWEncoderState {
  std::vector<std::uint8_t>* output = nullptr;
  int width = 9;
  int limit = 511;
  int next_free = kFirstFreeCode;
  bool clearing = false;
  int prefix = 0;
  std::uint32_t accumulator = 0;  // filled from the most significant end
  int accumulated_bits = 0;
  std::size_t block_fill = 0;
  std::array<std::uint8_t, 256> block{};
  std::array<std::int32_t, kHashSize> hash_keys;
  std::array<std::uint16_t, kHashSize> hash_codes{};

  void ClearTable() { hash_keys.fill(-1); }

  void FlushBlock() {
    output->insert(output->end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(block_fill));
    block_fill = 0;
  }

  void PutByte(std::uint8_t byte) {
    block[block_fill++] = byte;
    if (block_fill >= kBlockLimit) FlushBlock();
  }

  void WriteCode(int code) {
    accumulator |= static_cast<std::uint32_t>(code) << (32 - accumulated_bits - width);
    accumulated_bits += width;
    while (accumulated_bits >= 8) {
      PutByte(static_cast<std::uint8_t>(accumulator >> 24));
      accumulator <<= 8;
      accumulated_bits -= 8;
    }
    if (clearing) {
      width = 9;
      limit = 511;
      clearing = false;
    } else if (next_free >= limit && width < 12) {
      ++width;
      limit = width == 12 ? 4095 : (1 << width) - 1;
    }
  }

  // A string not in the table ends: write it and enter it extended by c, or start over
  // when the table is full.
  void EndString(int c, int slot, std::int32_t key) {
    WriteCode(prefix);
    prefix = c;
    if (next_free >= kResetAtCode) {
      ClearTable();
      next_free = kFirstFreeCode;
      clearing = true;
      WriteCode(kClearCode);
    } else {
      hash_keys[static_cast<std::size_t>(slot)] = key;
      hash_codes[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(next_free++);
    }
  }

  void Encode(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
      const int c = bytes[index];
      const std::int32_t key = (c << 12) + prefix;
      int slot = (c << kHashShift) ^ prefix;
      std::int32_t held = hash_keys[static_cast<std::size_t>(slot)];
      if (held == key) {
        prefix = hash_codes[static_cast<std::size_t>(slot)];
        continue;
      }
      if (held >= 0) {
        const int step = slot == 0 ? 1 : kHashSize - slot;
        bool found = false;
        do {
          slot -= step;
          if (slot < 0) slot += kHashSize;
          held = hash_keys[static_cast<std::size_t>(slot)];
          if (held == key) {
            found = true;
            break;
          }
        } while (held > 0);
        if (found) {
          prefix = hash_codes[static_cast<std::size_t>(slot)];
          continue;
        }
      }
      EndString(c, slot, key);
    }
  }

  void Finish() {
    WriteCode(prefix);
    WriteCode(kEndOfDataCode);
    if (accumulated_bits > 0) PutByte(static_cast<std::uint8_t>(accumulator >> 24));
    FlushBlock();
  }
};

void LZWEncoderStateDeleter::operator()(LZWEncoderState* state) const { delete state; }

void LZWEncode(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& output,
               LZWEncoderStatePtr& state) {
  if (bytes == nullptr && count == 0) {
    if (state) {
      state->output = &output;
      state->Finish();
      state.reset();
    }
    return;
  }
  if (count == 0) return;
  if (!state) {
    state.reset(new LZWEncoderState);
    state->output = &output;
    state->ClearTable();
    state->prefix = bytes[0];
    state->WriteCode(kClearCode);
    ++bytes;
    --count;
  }
  state->output = &output;
  state->Encode(bytes, count);
}

}  // namespace velliro
