#include "pdf/encoders/flate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace velliro {
namespace {

// zlib's level 6: what libpng and most PDF writers use; higher levels cost much more time
// for a percent or two.
constexpr int kFlateLevel = 6;
constexpr std::size_t kChunk = 64 * 1024;

inline std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

// A filtered byte's weight: its distance from zero when read as signed.
inline unsigned Weight(std::uint8_t v) { return v < 128 ? v : 256u - v; }

}  // namespace

struct FlateEncoderState {
  z_stream stream{};
  std::size_t row_bytes = 0;
  std::vector<std::uint8_t> previous;  // the row above, unfiltered
  std::vector<std::uint8_t> filtered;  // filter byte + row
  bool has_previous = false;
  std::array<std::uint8_t, kChunk> chunk{};

  ~FlateEncoderState() { deflateEnd(&stream); }
};

void FlateEncoderStateDeleter::operator()(FlateEncoderState* state) const { delete state; }

void PredictRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                int bytes_per_pixel, std::uint8_t* out) {
  const std::size_t bpp = static_cast<std::size_t>(std::max(bytes_per_pixel, 1));
  // Candidates are written straight into `out` one after the other; the best so far is
  // kept in `best`, so each row costs one extra buffer.
  thread_local std::vector<std::uint8_t> best;
  best.resize(row_bytes + 1);
  unsigned best_sum = ~0u;
  auto consider = [&](std::uint8_t type, auto&& filter) {
    out[0] = type;
    unsigned sum = 0;
    for (std::size_t i = 0; i < row_bytes; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = previous ? previous[i] : 0;
      const int c = previous && i >= bpp ? previous[i - bpp] : 0;
      const std::uint8_t v = static_cast<std::uint8_t>(row[i] - filter(a, b, c));
      out[i + 1] = v;
      sum += Weight(v);
      if (sum >= best_sum) return;  // cannot win any more
    }
    best_sum = sum;
    std::copy_n(out, row_bytes + 1, best.data());
  };
  consider(kPngFilterNone, [](int, int, int) { return 0; });
  consider(kPngFilterSub, [](int a, int, int) { return a; });
  if (previous) {
    consider(kPngFilterUp, [](int, int b, int) { return b; });
    consider(kPngFilterAverage, [](int a, int b, int) { return (a + b) / 2; });
    consider(kPngFilterPaeth, [](int a, int b, int c) { return Paeth(a, b, c); });
  }
  std::copy_n(best.data(), row_bytes + 1, out);
}

namespace {

void Drain(FlateEncoderState& state, int flush, std::vector<std::uint8_t>& output) {
  do {
    state.stream.next_out = state.chunk.data();
    state.stream.avail_out = static_cast<uInt>(state.chunk.size());
    const int status = deflate(&state.stream, flush);
    if (status == Z_STREAM_ERROR) throw std::runtime_error("Flate compression failed");
    output.insert(output.end(), state.chunk.data(),
                  state.chunk.data() + (state.chunk.size() - state.stream.avail_out));
  } while (state.stream.avail_out == 0 ||
           (flush == Z_FINISH && state.stream.avail_in != 0));
}

}  // namespace

void FlateEncodeRow(const std::uint8_t* row, std::size_t row_bytes, int bytes_per_pixel,
                    std::vector<std::uint8_t>& output, FlateEncoderStatePtr& state) {
  if (!state) {
    state.reset(new FlateEncoderState);
    // The default memory level and window: what every reader expects.
    if (deflateInit(&state->stream, kFlateLevel) != Z_OK) {
      state.reset();
      throw std::bad_alloc();
    }
    state->row_bytes = row_bytes;
    state->previous.resize(row_bytes);
    state->filtered.resize(row_bytes + 1);
  }
  if (!row) {
    state->stream.next_in = nullptr;
    state->stream.avail_in = 0;
    Drain(*state, Z_FINISH, output);
    state.reset();
    return;
  }
  const std::size_t n = state->row_bytes;
  PredictRow(row, state->has_previous ? state->previous.data() : nullptr, n, bytes_per_pixel,
             state->filtered.data());
  std::copy_n(row, n, state->previous.data());
  state->has_previous = true;
  state->stream.next_in = state->filtered.data();
  state->stream.avail_in = static_cast<uInt>(n + 1);
  Drain(*state, Z_NO_FLUSH, output);
}

}  // namespace velliro
