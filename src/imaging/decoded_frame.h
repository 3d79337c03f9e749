// Pixels of one frame as a decoder hands them over, before they become a TPictureBitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velliro {

struct TDecodedFrame {
  int width = 0;  // as stored in the file, before the orientation is applied
  int height = 0;
  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGB + alpha; 8 bits per sample, interleaved, rows
  // packed without padding.
  int bands = 0;
  const std::uint8_t* pixels = nullptr;
  std::unique_ptr<void, void (*)(void*)> storage{nullptr, nullptr};  // owns pixels
  int orientation = 1;     // EXIF value still to apply; 1 = upright
  int full_width = 0;      // stored size before any shrink-on-load
  int full_height = 0;
  bool lossy = false;      // a lossy codec never yields a bilevel picture
};

// Pictures larger than this many pixels after shrink-on-load are refused, so a forged
// header cannot make us allocate gigabytes. It still admits 100-megapixel cameras and
// 600 dpi A3 scans.
inline constexpr long long kMaxDecodedPixels = 1LL << 27;

}  // namespace velliro
