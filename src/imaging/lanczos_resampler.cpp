#include "imaging/lanczos_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vips/vips8>

namespace velliro {
namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= 3.0) return 0.0;
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// The source samples and integer weights that make one output sample.
struct TTaps {
  std::vector<int> first;             // first source index per output index
  std::vector<int> count;             // taps per output index
  std::vector<std::int32_t> weights;  // count[i] weights per output index, in order
  std::vector<std::size_t> offset;    // where output index i's weights start
};

TTaps ComputeTaps(int source_size, int target_size) {
  TTaps taps;
  const double scale = static_cast<double>(source_size) / target_size;
  const double stretch = std::max(scale, 1.0);  // widen the kernel when shrinking
  const double support = 3.0 * stretch;
  std::vector<double> w;
  for (int i = 0; i < target_size; ++i) {
    const double centre = (i + 0.5) * scale;
    // Samples whose centres lie strictly inside the kernel's support.
    const int first = std::max(0, static_cast<int>(std::ceil(centre - support - 0.5)));
    const int last =
        std::min(source_size - 1, static_cast<int>(std::floor(centre + support - 0.5)));
    w.clear();
    double sum = 0;
    for (int j = first; j <= last; ++j) {
      const double v = Lanczos3((j + 0.5 - centre) / stretch);
      w.push_back(v);
      sum += v;
    }
    taps.first.push_back(first);
    taps.count.push_back(static_cast<int>(w.size()));
    taps.offset.push_back(taps.weights.size());
    // Integer weights that add up to exactly one, the rounding rest on the largest.
    std::int32_t total = 0;
    std::size_t largest = taps.weights.size();
    for (double v : w) {
      const auto q = static_cast<std::int32_t>(std::lround(v / sum * kWeightOne));
      if (largest == taps.weights.size() || q > taps.weights[largest])
        largest = taps.weights.size();
      taps.weights.push_back(q);
      total += q;
    }
    taps.weights[largest] += kWeightOne - total;
  }
  return taps;
}

std::uint8_t ClampToByte(std::int32_t acc) {
  const std::int32_t v = (acc + kWeightOne / 2) >> kWeightBits;
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Every output sample gets the same number of taps (zero weights fill up), so the inner
// loop has a fixed length and the compiler can keep it tight.
struct TFixedTaps {
  int count = 0;
  std::vector<int> first;
  std::vector<std::int32_t> weights;  // count per output sample
};

TFixedTaps FixTaps(const TTaps& taps, int source_size) {
  TFixedTaps fixed;
  for (int c : taps.count) fixed.count = std::max(fixed.count, c);
  fixed.count = std::min(fixed.count, source_size);
  const std::size_t outputs = taps.first.size();
  fixed.first.resize(outputs);
  fixed.weights.assign(outputs * fixed.count, 0);
  for (std::size_t i = 0; i < outputs; ++i) {
    const int first = std::min(taps.first[i], source_size - fixed.count);
    fixed.first[i] = first;
    for (int k = 0; k < taps.count[i]; ++k) {
      fixed.weights[i * fixed.count + (taps.first[i] - first) + k] =
          taps.weights[taps.offset[i] + k];
    }
  }
  return fixed;
}

template <int kChannels>
void HorizontalRows(const TPlane& src, const TFixedTaps& taps, TPlane& out) {
  const int n = taps.count;
  for (int y = 0; y < src.height; ++y) {
    const std::uint8_t* row = src.data.data() + static_cast<std::size_t>(y) * src.width * kChannels;
    std::uint8_t* dst = out.data.data() + static_cast<std::size_t>(y) * out.width * kChannels;
    const std::int32_t* w = taps.weights.data();
    for (int x = 0; x < out.width; ++x, dst += kChannels, w += n) {
      const std::uint8_t* s = row + static_cast<std::size_t>(taps.first[x]) * kChannels;
      std::int32_t acc[kChannels] = {};
      for (int k = 0; k < n; ++k, s += kChannels) {
        for (int c = 0; c < kChannels; ++c) acc[c] += w[k] * s[c];
      }
      for (int c = 0; c < kChannels; ++c) dst[c] = ClampToByte(acc[c]);
    }
  }
}

TPlane Horizontal(TPlane src, int width) {
  if (width == src.width) return src;
  TPlane out{width, src.height, src.channels, {}};
  out.data.resize(static_cast<std::size_t>(width) * src.height * src.channels);
  const TFixedTaps taps = FixTaps(ComputeTaps(src.width, width), src.width);
  switch (src.channels) {
    case 1:
      HorizontalRows<1>(src, taps, out);
      break;
    case 3:
      HorizontalRows<3>(src, taps, out);
      break;
    default:
      throw std::invalid_argument("unsupported channel count");
  }
  return out;
}

// Eight float lanes; plain SSE2 multiplies floats but not 32-bit integers, so the
// vertical sums run in float. The same code runs on every thread, so results do not
// depend on the thread count.
using TLanes = float __attribute__((vector_size(32)));
using TByteLanes = std::uint8_t __attribute__((vector_size(8)));
using TIntLanes = std::int32_t __attribute__((vector_size(32)));

std::uint8_t FloatToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v + 0.5f), 0, 255));
}

TPlane Vertical(TPlane src, int height) {
  if (height == src.height) return src;
  TPlane out{src.width, height, src.channels, {}};
  const std::size_t row_bytes = static_cast<std::size_t>(src.width) * src.channels;
  out.data.resize(row_bytes * height);
  const TTaps taps = ComputeTaps(src.height, height);
  const std::size_t lanes = row_bytes / 8;
  std::vector<TLanes> acc(lanes);
  std::vector<float> tail(row_bytes - lanes * 8);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), TLanes{});
    std::fill(tail.begin(), tail.end(), 0.0f);
    const std::int32_t* w = taps.weights.data() + taps.offset[y];
    for (int k = 0; k < taps.count[y]; ++k) {
      const std::uint8_t* s = src.data.data() + (taps.first[y] + k) * row_bytes;
      const float wk = static_cast<float>(w[k]) / kWeightOne;
      for (std::size_t i = 0; i < lanes; ++i) {
        TByteLanes bytes;
        std::memcpy(&bytes, s + 8 * i, sizeof bytes);
        acc[i] += wk * __builtin_convertvector(__builtin_convertvector(bytes, TIntLanes), TLanes);
      }
      for (std::size_t i = 0; i < tail.size(); ++i) tail[i] += wk * s[8 * lanes + i];
    }
    std::uint8_t* dst = out.data.data() + static_cast<std::size_t>(y) * row_bytes;
    for (std::size_t i = 0; i < lanes; ++i) {
      for (int j = 0; j < 8; ++j) dst[8 * i + j] = FloatToByte(acc[i][j]);
    }
    for (std::size_t i = 0; i < tail.size(); ++i) dst[8 * lanes + i] = FloatToByte(tail[i]);
  }
  return out;
}

// Averages blocks of fx x fy pixels (smaller blocks at the right and bottom edges).
TPlane BoxShrink(const TPlane& src, int fx, int fy) {
  const int ch = src.channels;
  TPlane out{(src.width + fx - 1) / fx, (src.height + fy - 1) / fy, ch, {}};
  out.data.resize(static_cast<std::size_t>(out.width) * out.height * ch);
  const std::size_t src_row = static_cast<std::size_t>(src.width) * ch;
  std::vector<std::uint32_t> column_sums(src_row);
  for (int oy = 0; oy < out.height; ++oy) {
    const int y0 = oy * fy;
    const int rows = std::min(fy, src.height - y0);
    std::fill(column_sums.begin(), column_sums.end(), 0u);
    for (int y = y0; y < y0 + rows; ++y) {
      const std::uint8_t* s = src.data.data() + static_cast<std::size_t>(y) * src_row;
      for (std::size_t i = 0; i < src_row; ++i) column_sums[i] += s[i];
    }
    std::uint8_t* dst = out.data.data() + static_cast<std::size_t>(oy) * out.width * ch;
    for (int ox = 0; ox < out.width; ++ox) {
      const int x0 = ox * fx;
      const int cols = std::min(fx, src.width - x0);
      const std::uint32_t count = static_cast<std::uint32_t>(cols * rows);
      for (int c = 0; c < ch; ++c) {
        std::uint32_t sum = 0;
        for (int x = x0; x < x0 + cols; ++x)
          sum += column_sums[static_cast<std::size_t>(x) * ch + c];
        dst[ox * ch + c] = static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

// The vertical pass runs along whole rows and vectorises well, so it goes first when it
// shrinks; when it enlarges it goes last, on rows already made narrower.
TPlane Lanczos(TPlane source, int width, int height) {
  if (height <= source.height) return Horizontal(Vertical(std::move(source), height), width);
  return Vertical(Horizontal(std::move(source), width), height);
}

bool VipsStarted() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    started = VIPS_INIT("velliro") == 0;
    // Operations on pictures in our own memory must never be served from the cache.
    if (started) vips_cache_set_max(0);
  });
  return started;
}

// Below this many source pixels starting a libvips pipeline costs more than it saves.
constexpr long long kVipsReduceMinPixels = 512 * 512;

// libvips' reduce does the same Lanczos-3 (agreeing within a grey level or two) in
// about 60 % of the time of the loops above on pictures of a megapixel and more,
// measured on this kind of machine; it only shrinks. Its result does not depend on how
// many threads it runs on. Empty when it is not the faster or cannot be used.
std::optional<TPlane> ReduceWithVips(const TPlane& source, int width, int height) {
  if (width > source.width || height > source.height ||
      static_cast<long long>(source.width) * source.height < kVipsReduceMinPixels ||
      !VipsStarted()) {
    return std::nullopt;
  }
  try {
    const vips::VImage in = vips::VImage::new_from_memory(
        const_cast<std::uint8_t*>(source.data.data()), source.data.size(), source.width,
        source.height, source.channels, VIPS_FORMAT_UCHAR);
    const vips::VImage out = in.reduce(static_cast<double>(source.width) / width,
                                       static_cast<double>(source.height) / height,
                                       vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3));
    if (out.width() != width || out.height() != height || out.bands() != source.channels) {
      return std::nullopt;
    }
    TPlane result{width, height, source.channels, {}};
    result.data.resize(static_cast<std::size_t>(width) * height * source.channels);
    vips::VRegion region = out.region();
    const std::size_t row_bytes = static_cast<std::size_t>(width) * source.channels;
    constexpr int kStripRows = 64;
    for (int top = 0; top < height; top += kStripRows) {
      const int rows = std::min(kStripRows, height - top);
      region.prepare(0, top, width, rows);
      for (int y = top; y < top + rows; ++y) {
        std::memcpy(result.data.data() + row_bytes * y, region.addr(0, y), row_bytes);
      }
    }
    return result;
  } catch (const vips::VError&) {
    return std::nullopt;
  }
}

TPlane Reduce(const TPlane& source, int width, int height) {
  if (std::optional<TPlane> reduced = ReduceWithVips(source, width, height)) {
    return std::move(*reduced);
  }
  return Lanczos(source, width, height);
}

}  // namespace

TPlane ResampleLanczos3(const TPlane& source, int width, int height) {
  // Large reductions first average whole blocks, so Lanczos-3 is left with less than a
  // halving and a handful of taps, as libvips' resize does it.
  const int fx = std::max(1, source.width / width);
  const int fy = std::max(1, source.height / height);
  if (fx >= 2 || fy >= 2) return Reduce(BoxShrink(source, fx, fy), width, height);
  return Reduce(source, width, height);
}

TPlane ResampleLanczos3Portable(const TPlane& source, int width, int height) {
  const int fx = std::max(1, source.width / width);
  const int fy = std::max(1, source.height / height);
  if (fx >= 2 || fy >= 2) return Lanczos(BoxShrink(source, fx, fy), width, height);
  return Lanczos(source, width, height);
}

}  // namespace velliro
