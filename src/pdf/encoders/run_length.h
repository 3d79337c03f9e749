// Run-length coding for the RunLengthDecode filter.
#pragma once
#include <cstddef>
#include <cstdint>

namespace velliro {

// Worst-case output size for n input bytes, end byte included. A literal stops at the
// first repeated byte and keeps it, so pairs such as "a b b c c d d" become literals of
// two bytes with one count byte each: the worst case is n + ceil(n / 2) + 1, well above
// the n + ceil(n / 128) + 1 of a packer that never splits a repeat.
inline std::size_t RunLengthBound(std::size_t n) { return n + (n + 1) / 2 + 1; }

// Codes n bytes of source into destination (at least RunLengthBound(n) bytes) and
// returns the number of bytes written, the end byte 128 included.
std::size_t RunLengthEncode(const std::uint8_t* source, std::size_t n, std::uint8_t* destination);

}  // namespace velliro
