#include "imaging/lanczos_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
  std::vector<int> first;         // first source index per output index
  std::vector<int> count;         // taps per output index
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
    const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int last = std::min(source_size - 1, static_cast<int>(std::ceil(centre + support)));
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
      if (largest == taps.weights.size() || q > taps.weights[largest]) largest = taps.weights.size();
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

TPlane Horizontal(const TPlane& src, int width) {
  TPlane out{width, src.height, src.channels, {}};
  out.data.resize(static_cast<std::size_t>(width) * src.height * src.channels);
  const TTaps taps = ComputeTaps(src.width, width);
  const int ch = src.channels;
  for (int y = 0; y < src.height; ++y) {
    const std::uint8_t* row = src.data.data() + static_cast<std::size_t>(y) * src.width * ch;
    std::uint8_t* dst = out.data.data() + static_cast<std::size_t>(y) * width * ch;
    for (int x = 0; x < width; ++x) {
      const std::int32_t* w = taps.weights.data() + taps.offset[x];
      const std::uint8_t* s = row + static_cast<std::size_t>(taps.first[x]) * ch;
      for (int c = 0; c < ch; ++c) {
        std::int32_t acc = 0;
        for (int k = 0; k < taps.count[x]; ++k) acc += w[k] * s[k * ch + c];
        dst[x * ch + c] = ClampToByte(acc);
      }
    }
  }
  return out;
}

TPlane Vertical(const TPlane& src, int height) {
  TPlane out{src.width, height, src.channels, {}};
  const std::size_t row_bytes = static_cast<std::size_t>(src.width) * src.channels;
  out.data.resize(row_bytes * height);
  const TTaps taps = ComputeTaps(src.height, height);
  std::vector<std::int32_t> acc(row_bytes);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    const std::int32_t* w = taps.weights.data() + taps.offset[y];
    for (int k = 0; k < taps.count[y]; ++k) {
      const std::uint8_t* s = src.data.data() + (taps.first[y] + k) * row_bytes;
      const std::int32_t wk = w[k];
      for (std::size_t i = 0; i < row_bytes; ++i) acc[i] += wk * s[i];
    }
    std::uint8_t* dst = out.data.data() + static_cast<std::size_t>(y) * row_bytes;
    for (std::size_t i = 0; i < row_bytes; ++i) dst[i] = ClampToByte(acc[i]);
  }
  return out;
}

}  // namespace

TPlane ResampleLanczos3(const TPlane& source, int width, int height) {
  // Shrinking the longer way first keeps the second pass on fewer pixels.
  if (static_cast<long long>(width) * source.height <=
      static_cast<long long>(source.width) * height) {
    return Vertical(Horizontal(source, width), height);
  }
  return Horizontal(Vertical(source, height), width);
}

}  // namespace velliro
