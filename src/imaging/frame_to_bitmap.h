// Turns decoded rows into a TPictureBitmap as they arrive, so no second full copy of the
// picture is ever held.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/picture_bitmap.h"

namespace velliro {

struct TFrameLayout {
  int width = 0;
  int height = 0;
  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGB + alpha; 8 bits per sample, interleaved.
  int bands = 0;
  bool lossy = false;  // a lossy codec never yields a bilevel picture
};

// pf1g when a lossless frame holds nothing but pure black and pure white (a 1-bit source
// decodes to exactly that), pf24RGB otherwise.
class TBitmapAssembler {
 public:
  explicit TBitmapAssembler(const TFrameLayout& layout);

  // The next count rows, top first; stride is the distance between their starts.
  void AddRows(const std::uint8_t* rows, std::size_t stride, int count);
  // The finished bitmap; throws std::logic_error when rows are missing.
  TPictureBitmap Finish();

 private:
  void AddRow(const std::uint8_t* row);
  void GiveUpBilevel();

  TFrameLayout layout_;
  bool bilevel_ = false;
  int next_row_ = 0;
  TPictureBitmap bitmap_;
};

}  // namespace velliro
