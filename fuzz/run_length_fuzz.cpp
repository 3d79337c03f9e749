// Run-length data must stay within RunLengthBound and decode back to the input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pdf/encoders/run_length.h"
#include "pdf/encoders/tiff_oracle_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> coded(velliro::RunLengthBound(size));
  const std::size_t written = velliro::RunLengthEncode(data, size, coded.data());
  // Even empty input must yield at least the closing byte 128, the run-length end-of-data code,
  // within the bound.
  if (written > coded.size() || written == 0 || coded[written - 1] != 128) std::abort();
  coded.resize(written);
  // Empty input has nothing to decode once its end marker has been checked.
  if (size == 0) return 0;
  const auto decoded = velliro::testing::DecodeRunLength(coded, size);
  if (!decoded || !std::equal(decoded->begin(), decoded->end(), data)) std::abort();
  return 0;
}
