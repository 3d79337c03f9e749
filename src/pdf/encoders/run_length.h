// Run-length coding for the RunLengthDecode filter.
#pragma once
#include <cstddef>
#include <cstdint>

namespace velliro {

// Worst-case output size for n input bytes, end byte included.
inline std::size_t RunLengthBound(std::size_t n) { return n + (n + 127) / 128 + 1; }

// Codes n bytes of source into destination (at least RunLengthBound(n) bytes) and
// returns the number of bytes written, the end byte 128 included.
std::size_t RunLengthEncode(const std::uint8_t* source, std::size_t n, std::uint8_t* destination);

}  // namespace velliro
