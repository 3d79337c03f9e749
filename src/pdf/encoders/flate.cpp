#include "pdf/encoders/flate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <stdexcept>

namespace velliro {
namespace {

// Pictures up to this many filtered bytes are coded in one piece by libdeflate, which is
// two to three times as fast as zlib for the same size; larger ones stream through zlib,
// so a huge picture is never held twice.
constexpr std::size_t kWholeLimit = std::size_t{48} << 20;
// Level 4: on screenshots a few percent larger than level 6 for two thirds of the time,
// which keeps Flate as fast as LZW while far smaller.
constexpr int kLibdeflateLevel = 4;
constexpr int kZlibLevel = 6;
constexpr std::size_t kChunk = 64 * 1024;

// A filtered byte's weight: its distance from zero when read as signed.
inline unsigned Weight(int difference) {
  return static_cast<unsigned>(std::abs(static_cast<int>(static_cast<std::int8_t>(difference))));
}

inline int PaethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  const int bc = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : bc;
}

#if defined(__SSE2__)
// Sixteen bytes at a time, the same sums and predictions as the scalar code.
inline __m128i WeighBytes(__m128i d) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_sad_epu8(_mm_min_epu8(d, _mm_sub_epi8(zero, d)), zero);
}

inline __m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i PaethHalf(__m128i a, __m128i b, __m128i c) {
  const __m128i pa = Abs16(_mm_sub_epi16(b, c));
  const __m128i pb = Abs16(_mm_sub_epi16(a, c));
  const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
  const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i take_c = _mm_cmpgt_epi16(pb, pc);
  const __m128i bc = _mm_or_si128(_mm_and_si128(take_c, c), _mm_andnot_si128(take_c, b));
  return _mm_or_si128(_mm_and_si128(not_a, bc), _mm_andnot_si128(not_a, a));
}

inline __m128i PaethBytes(__m128i a, __m128i b, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low =
      PaethHalf(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
  const __m128i high =
      PaethHalf(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
  return _mm_packus_epi16(low, high);
}

// (a + b) >> 1; the instruction rounds up, so the carry of odd sums is taken back.
inline __m128i AverageBytes(__m128i a, __m128i b) {
  return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline unsigned Total(__m128i sums) {
  return static_cast<unsigned>(_mm_cvtsi128_si32(sums) +
                               _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}
#endif

// The filtered bytes of one filter type; previous is null for the first row.
void ApplyFilter(std::uint8_t type, const std::uint8_t* row, const std::uint8_t* previous,
                 std::size_t n, std::size_t bpp, std::uint8_t* out) {
  const std::size_t head = std::min(bpp, n);
  auto cast = [](int v) { return static_cast<std::uint8_t>(v); };
  // The first row has no row above: only None and Sub are chosen for it.
  const int kind = previous                ? type
                   : type == kPngFilterSub ? int{kPngFilterSub}
                                           : int{kPngFilterNone};
  switch (kind) {
    case kPngFilterSub:
      std::copy_n(row, head, out);
      for (std::size_t i = head; i < n; ++i) out[i] = cast(row[i] - row[i - bpp]);
      break;
    case kPngFilterUp:
      for (std::size_t i = 0; i < n; ++i) out[i] = cast(row[i] - previous[i]);
      break;
    case kPngFilterAverage:
      for (std::size_t i = 0; i < head; ++i) out[i] = cast(row[i] - (previous[i] >> 1));
      for (std::size_t i = head; i < n; ++i) {
        out[i] = cast(row[i] - ((row[i - bpp] + previous[i]) >> 1));
      }
      break;
    case kPngFilterPaeth: {
      for (std::size_t i = 0; i < head; ++i) out[i] = cast(row[i] - previous[i]);
      std::size_t i = head;
#if defined(__SSE2__)
      for (; i + 16 <= n; i += 16) {
        const __m128i predicted =
            PaethBytes(Load(row + i - bpp), Load(previous + i), Load(previous + i - bpp));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_sub_epi8(Load(row + i), predicted));
      }
#endif
      for (; i < n; ++i) {
        out[i] = cast(row[i] - PaethPredictor(row[i - bpp], previous[i], previous[i - bpp]));
      }
      break;
    }
    default:
      std::copy_n(row, n, out);
      break;
  }
}

}  // namespace

struct FlateEncoderState {
  bool whole = false;  // filtered rows gathered for libdeflate
  std::vector<std::uint8_t> gathered;
  z_stream stream{};
  bool started = false;
  std::size_t row_bytes = 0;
  int bytes_per_pixel = 1;
  std::vector<std::uint8_t> previous;  // the row above, unfiltered
  std::vector<std::uint8_t> filtered;  // filter byte + row
  bool has_previous = false;
  std::unique_ptr<std::uint8_t[]> chunk;  // zlib's output before it joins `output`
  std::size_t chunk_size = 0;

  ~FlateEncoderState() {
    if (started) deflateEnd(&stream);
  }
};

void FlateEncoderStateDeleter::operator()(FlateEncoderState* state) const { delete state; }

void PredictRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                int bytes_per_pixel, std::uint8_t* out) {
  const std::size_t bpp = static_cast<std::size_t>(std::max(bytes_per_pixel, 1));
  const std::size_t head = std::min(bpp, row_bytes);
  // One pass sums every filter's weights; a second writes the winner.
  unsigned none = 0, sub = 0, up = 0, average = 0, paeth = 0;
  if (previous) {
    for (std::size_t i = 0; i < head; ++i) {
      const int x = row[i], b = previous[i];
      none += Weight(x);
      sub += Weight(x);
      up += Weight(x - b);
      average += Weight(x - (b >> 1));
      paeth += Weight(x - b);  // a = c = 0: Paeth takes b
    }
    std::size_t i = head;
#if defined(__SSE2__)
    __m128i s_none = _mm_setzero_si128(), s_sub = s_none, s_up = s_none, s_average = s_none,
            s_paeth = s_none;
    for (; i + 16 <= row_bytes; i += 16) {
      const __m128i x = Load(row + i), a = Load(row + i - bpp), b = Load(previous + i),
                    c = Load(previous + i - bpp);
      s_none = _mm_add_epi64(s_none, WeighBytes(x));
      s_sub = _mm_add_epi64(s_sub, WeighBytes(_mm_sub_epi8(x, a)));
      s_up = _mm_add_epi64(s_up, WeighBytes(_mm_sub_epi8(x, b)));
      s_average = _mm_add_epi64(s_average, WeighBytes(_mm_sub_epi8(x, AverageBytes(a, b))));
      s_paeth = _mm_add_epi64(s_paeth, WeighBytes(_mm_sub_epi8(x, PaethBytes(a, b, c))));
    }
    none += Total(s_none);
    sub += Total(s_sub);
    up += Total(s_up);
    average += Total(s_average);
    paeth += Total(s_paeth);
#endif
    for (; i < row_bytes; ++i) {
      const int x = row[i], a = row[i - bpp], b = previous[i], c = previous[i - bpp];
      none += Weight(x);
      sub += Weight(x - a);
      up += Weight(x - b);
      average += Weight(x - ((a + b) >> 1));
      paeth += Weight(x - PaethPredictor(a, b, c));
    }
  } else {
    for (std::size_t i = 0; i < row_bytes; ++i) {
      const int x = row[i], a = i >= head ? row[i - bpp] : 0;
      none += Weight(x);
      sub += Weight(x - a);
    }
  }
  // Ties keep the earlier filter, as libpng does.
  std::uint8_t type = kPngFilterNone;
  unsigned best = none;
  if (sub < best) best = sub, type = kPngFilterSub;
  if (previous) {
    if (up < best) best = up, type = kPngFilterUp;
    if (average < best) best = average, type = kPngFilterAverage;
    if (paeth < best) best = paeth, type = kPngFilterPaeth;
  }
  out[0] = type;
  ApplyFilter(type, row, previous, row_bytes, bpp, out + 1);
}

namespace {

void Drain(FlateEncoderState& state, int flush, std::vector<std::uint8_t>& output) {
  do {
    state.stream.next_out = state.chunk.get();
    state.stream.avail_out = static_cast<uInt>(state.chunk_size);
    if (deflate(&state.stream, flush) == Z_STREAM_ERROR) {
      throw std::runtime_error("Flate compression failed");
    }
    output.insert(output.end(), state.chunk.get(),
                  state.chunk.get() + (state.chunk_size - state.stream.avail_out));
  } while (state.stream.avail_out == 0 || (flush == Z_FINISH && state.stream.avail_in != 0));
}

void Start(FlateEncoderState& state, std::size_t total) {
  if (total <= kWholeLimit) {
    state.whole = true;
    state.gathered.reserve(total);
    return;
  }
  if (deflateInit(&state.stream, kZlibLevel) != Z_OK) throw std::bad_alloc();
  state.started = true;
  state.chunk_size = kChunk;
  state.chunk.reset(new std::uint8_t[state.chunk_size]);
}

}  // namespace

void FlateEncodeRow(const std::uint8_t* row, std::size_t row_bytes, int bytes_per_pixel,
                    std::size_t rows, std::vector<std::uint8_t>& output,
                    FlateEncoderStatePtr& state) {
  if (!state) {
    FlateEncoderStatePtr fresh(new FlateEncoderState);
    Start(*fresh, (row_bytes + 1) * std::max<std::size_t>(rows, 1));
    fresh->row_bytes = row_bytes;
    fresh->bytes_per_pixel = bytes_per_pixel;
    fresh->previous.resize(row_bytes);
    fresh->filtered.resize(row_bytes + 1);
    state = std::move(fresh);
  }
  if (!row) {
    if (state->whole) {
      // One compressor per thread: setting one up costs more than coding an icon.
      struct CompressorFree {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
      };
      thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor;
      if (!compressor) compressor.reset(libdeflate_alloc_compressor(kLibdeflateLevel));
      if (!compressor) throw std::bad_alloc();
      const std::vector<std::uint8_t>& in = state->gathered;
      const std::size_t at = output.size();
      output.resize(at + libdeflate_zlib_compress_bound(compressor.get(), in.size()));
      const std::size_t written = libdeflate_zlib_compress(compressor.get(), in.data(), in.size(),
                                                           output.data() + at, output.size() - at);
      if (written == 0) throw std::runtime_error("Flate compression failed");
      output.resize(at + written);
    } else {
      state->stream.next_in = nullptr;
      state->stream.avail_in = 0;
      Drain(*state, Z_FINISH, output);
    }
    state.reset();
    return;
  }
  const std::size_t n = state->row_bytes;
  const std::uint8_t* previous = state->has_previous ? state->previous.data() : nullptr;
  if (state->whole) {
    // Filtered rows are gathered; the unfiltered row above is kept apart for the next one.
    const std::size_t at = state->gathered.size();
    state->gathered.resize(at + n + 1);
    PredictRow(row, previous, n, state->bytes_per_pixel, state->gathered.data() + at);
    std::copy_n(row, n, state->previous.data());
    state->has_previous = true;
    return;
  }
  PredictRow(row, previous, n, state->bytes_per_pixel, state->filtered.data());
  std::copy_n(row, n, state->previous.data());
  state->has_previous = true;
  state->stream.next_in = state->filtered.data();
  state->stream.avail_in = static_cast<uInt>(n + 1);
  Drain(*state, Z_NO_FLUSH, output);
}

}  // namespace velliro
