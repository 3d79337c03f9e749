// LZW coding for the LZWDecode filter (early change 1).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velliro {

struct LZWEncoderState;  // defined in lzw.cpp

struct LZWEncoderStateDeleter {
  void operator()(LZWEncoderState* state) const;
};
using LZWEncoderStatePtr = std::unique_ptr<LZWEncoderState, LZWEncoderStateDeleter>;

// state is null before the first call, which creates it and carries at least one
// byte; bytes == nullptr with count 0 is the end call, which writes the last codes
// and frees the state. Output goes to the end of `output`.
void LZWEncode(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& output,
               LZWEncoderStatePtr& state);

}  // namespace velliro
