// The JPEG path of image streams on a 12-megapixel colour picture, beside libvips'
// own JPEG writer with the same quality and chroma subsampling. CPU time is the whole
// process, so the work of libvips' worker threads counts too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>
#include <vips/vips8>

#include "imaging/picture_bitmap.h"
#include "pdf/jpeg_encoder.h"
#include "pdf/pdf_builder.h"

namespace {

using velliro::TPictureBitmap;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Photo-like: smooth gradients, some texture, a few hard edges.
const TPictureBitmap& Picture() {
  static const TPictureBitmap picture = [] {
    TPictureBitmap bitmap(kWidth, kHeight, velliro::TPixelFormat::pf24RGB);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t* row = bitmap.Row(y);
      for (int x = 0; x < kWidth; ++x) {
        const int edge = ((x / 500 + y / 400) % 2) * 60;
        row[3 * x + 0] = static_cast<std::uint8_t>((x * 200 / kWidth) + edge / 2);
        row[3 * x + 1] = static_cast<std::uint8_t>((y * 180 / kHeight) + random() % 16);
        row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) * 150 / (kWidth + kHeight)) + edge);
      }
    }
    return bitmap;
  }();
  return picture;
}

void BM_EncodeJPEG(benchmark::State& state) {
  const TPictureBitmap& picture = Picture();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto jpeg = velliro::EncodeJPEG(picture, 80);
    bytes = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["out_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The whole image-stream path: encode, build the stream, spill it to its temporary file.
void BM_EncodeImageStreamJPEG(benchmark::State& state) {
  const TPictureBitmap& picture = Picture();
  for (auto _ : state) {
    auto encoded = velliro::TPDFBuilder::EncodeImage(picture, velliro::Compression::JPEG);
    benchmark::DoNotOptimize(encoded.image.get());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_VipsJpegsave(benchmark::State& state) {
  const TPictureBitmap& picture = Picture();
  // libvips wants packed RGB rows; packing is left out of the timing.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* in = picture.Row(y);
    std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * kWidth * 3;
    for (int x = 0; x < kWidth; ++x) {
      out[3 * x] = in[3 * x + 2];
      out[3 * x + 1] = in[3 * x + 1];
      out[3 * x + 2] = in[3 * x];
    }
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    vips::VImage image = vips::VImage::new_from_memory(rgb.data(), rgb.size(), kWidth, kHeight, 3,
                                                       VIPS_FORMAT_UCHAR);
    VipsBlob* blob = image.jpegsave_buffer(
        vips::VImage::option()->set("Q", 80)->set("optimize_coding", false)->set("strip", true));
    bytes = VIPS_AREA(blob)->length;
    vips_area_unref(VIPS_AREA(blob));
  }
  state.counters["out_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_EncodeJPEG)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_EncodeImageStreamJPEG)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_VipsJpegsave)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (VIPS_INIT(argv[0]) != 0) return 1;
  vips_concurrency_set(1);  // one thread, like the image-stream path
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vips_shutdown();
  return 0;
}
