// Flate (zlib) coding for the FlateDecode filter, rows passed through PNG predictors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velliro {

struct FlateEncoderState;  // defined in flate.cpp

struct FlateEncoderStateDeleter {
  void operator()(FlateEncoderState* state) const;
};
using FlateEncoderStatePtr = std::unique_ptr<FlateEncoderState, FlateEncoderStateDeleter>;

// The PNG filter types, as the first byte of every predicted row.
enum : std::uint8_t {
  kPngFilterNone = 0,
  kPngFilterSub = 1,
  kPngFilterUp = 2,
  kPngFilterAverage = 3,
  kPngFilterPaeth = 4,
};

// Filters one row with each PNG filter and keeps the one whose bytes, read as signed,
// have the smallest sum of absolute values (libpng's rule). out receives the filter type
// followed by row_bytes filtered bytes; previous is the row above (null for the first
// row); bytes_per_pixel is at least 1 (1 for pictures below 8 bits per pixel).
void PredictRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                int bytes_per_pixel, std::uint8_t* out);

// Codes one image row by row. state is null before the first call, which creates it for
// rows of row_bytes bytes; every call carries one row. row == nullptr is the end call,
// which finishes the zlib stream and frees the state. Output goes to the end of `output`.
void FlateEncodeRow(const std::uint8_t* row, std::size_t row_bytes, int bytes_per_pixel,
                    std::vector<std::uint8_t>& output, FlateEncoderStatePtr& state);

}  // namespace velliro
