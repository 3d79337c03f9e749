// Separable Lanczos-3 resampling of 8-bit planes with interleaved channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velliro {

struct TPlane {
  int width = 0;
  int height = 0;
  int channels = 1;                // interleaved samples per pixel
  std::vector<std::uint8_t> data;  // rows packed, width * channels bytes each
};

// Resamples to exactly width x height (both at least 1). Shrinking a large picture runs
// on libvips' reduce, which is faster there; small ones and enlarging on our own loops.
TPlane ResampleLanczos3(const TPlane& source, int width, int height);
// The same on our own loops alone, whichever way it goes.
TPlane ResampleLanczos3Portable(const TPlane& source, int width, int height);

}  // namespace velliro
