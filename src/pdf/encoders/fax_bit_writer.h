// Bit writer of the fax encoders: codes go in most significant bit first, whole bytes
// reach the output once per row, and the 0..7 bits left over wait in the coder state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/encoders/ccitt.h"
#include "pdf/encoders/ccitt_tables.h"

namespace velliro {

class FaxBitWriter {
 public:
  explicit FaxBitWriter(CCITTCoderState& state)
      : state_(state),
        accumulator_(static_cast<std::uint64_t>(state.pending_byte) >> (8 - state.pending_bits)),
        bits_(state.pending_bits) {}
  FaxBitWriter(const FaxBitWriter&) = delete;
  FaxBitWriter& operator=(const FaxBitWriter&) = delete;

  void Put(FaxCode code) {
    accumulator_ = (accumulator_ << code.length) | code.bits;
    bits_ += code.length;
    if (bits_ >= 32) SpillWord();
  }

  // One run of `run` pixels: make-up codes while more than 63 are left, then a terminating code.
  void PutRun(int run, bool black) {
    while (run > 63) {
      if (run > 2560) {
        Put(kExtendedMakeUpCodes[12]);
        run -= 2560;
      } else {
        const int units = run / 64;
        if (units >= 28) {
          Put(kExtendedMakeUpCodes[units - 28]);
        } else {
          Put(black ? kBlackMakeUpCodes[units - 1] : kWhiteMakeUpCodes[units - 1]);
        }
        run -= units * 64;
      }
    }
    Put(black ? kBlackTerminatingCodes[run] : kWhiteTerminatingCodes[run]);
  }

  void PadToByte() {
    const int fill = (8 - bits_ % 8) % 8;
    accumulator_ <<= fill;
    bits_ += fill;
  }

  // Moves every whole byte to the output and keeps the rest pending.
  void Finish() {
    while (bits_ >= 8) {
      bits_ -= 8;
      Emit(static_cast<std::uint8_t>(accumulator_ >> bits_));
    }
    state_.output.insert(state_.output.end(), buffer_, buffer_ + used_);
    used_ = 0;
    state_.pending_bits = bits_;
    state_.pending_byte = static_cast<std::uint8_t>(accumulator_ << (8 - bits_));
  }

 private:
  void SpillWord() {
    bits_ -= 32;
    const auto word = static_cast<std::uint32_t>(accumulator_ >> bits_);
    if (used_ + 4 > kBufferSize) Flush();
    buffer_[used_] = static_cast<std::uint8_t>(word >> 24);
    buffer_[used_ + 1] = static_cast<std::uint8_t>(word >> 16);
    buffer_[used_ + 2] = static_cast<std::uint8_t>(word >> 8);
    buffer_[used_ + 3] = static_cast<std::uint8_t>(word);
    used_ += 4;
  }

  void Emit(std::uint8_t byte) {
    if (used_ == kBufferSize) Flush();
    buffer_[used_++] = byte;
  }

  void Flush() {
    state_.output.insert(state_.output.end(), buffer_, buffer_ + used_);
    used_ = 0;
  }

  static constexpr std::size_t kBufferSize = 2048;
  CCITTCoderState& state_;
  std::uint64_t accumulator_;  // the last bits_ bits are pending
  int bits_;
  std::size_t used_ = 0;
  std::uint8_t buffer_[kBufferSize];
};

}  // namespace velliro
