// The compressions of image streams, named by the one-byte code the page settings carry.
#pragma once

#include <cstdint>

namespace velliro {

// The codes are list indexes in settings files and never change; a new compression takes
// the next free code, a case in IsKnownCompression and a row in CompressionTable.
enum class Compression : std::uint8_t {
  None = 0,
  RunLength = 1,
  G4 = 2,
  G3TwoD = 3,
  JPEG = 4,
  LZW = 5,
  Flate = 6,
};

// False for a byte that names no compression. No default case, so the compiler points
// here when a code is added.
constexpr bool IsKnownCompression(Compression compression) {
  switch (compression) {
    case Compression::None:
    case Compression::RunLength:
    case Compression::G4:
    case Compression::G3TwoD:
    case Compression::JPEG:
    case Compression::LZW:
    case Compression::Flate:
      return true;
  }
  return false;
}

constexpr int CompressionCode(Compression compression) { return static_cast<int>(compression); }

}  // namespace velliro
