// Flate against LZW image streams on screenshots and icons: the whole stream path
// (TPDFBuilder::EncodeImage: code, build the stream, spill it) for every picture of a
// folder, and the bytes it gives. The pictures are read and flattened onto white once,
// before timing, as the conversion does before it codes them.
//
//   VELLIRO_FLATE_DIRS=dir1:dir2 flate_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/format_table.h"
#include "imaging/picture_reader.h"
#include "imaging/picture_transform.h"
#include "pdf/pdf_builder.h"

namespace {

// Only the top level of the folder is read, filtered by IsPictureFile and sorted, so each run
// codes the same pictures in the same order.
std::vector<velliro::TPictureBitmap> Pictures(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (velliro::IsPictureFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<velliro::TPictureBitmap> pictures;
  for (const auto& file : files) {
    velliro::TPictureBitmap bitmap = velliro::ReadPicture(file, {});
    // Pictures with alpha are flattened onto white before timing, so coding sees only colour.
    if (bitmap.HasAlpha()) velliro::RemoveAlphaOntoWhite(bitmap);
    pictures.push_back(std::move(bitmap));
  }
  return pictures;
}

void Encode(benchmark::State& state, const std::vector<velliro::TPictureBitmap>* pictures,
            velliro::Compression code) {
  std::size_t bytes = 0;
  std::size_t pixels = 0;
  for (auto _ : state) {
    // Both sums restart each iteration, so after the loop they hold one pass over the folder.
    bytes = 0;
    pixels = 0;
    for (const auto& bitmap : *pictures) {
      const velliro::TPDFEncodedImage image = velliro::TPDFBuilder::EncodeImage(bitmap, code);
      bytes += image.image->DataSize();
      pixels +=
          static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
    }
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
  state.counters["pictures"] = static_cast<double>(pictures->size());
  // kIsIterationInvariantRate multiplies the one-pass pixel count by the iterations and divides by
  // the time, giving megapixels per second.
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* dirs = std::getenv("VELLIRO_FLATE_DIRS");
  if (dirs == nullptr) {
    std::fprintf(stderr, "set VELLIRO_FLATE_DIRS to folders of pictures, joined by ':'\n");
    return 2;
  }
  // The benchmarks keep pointers into sets, so it must stay unchanged after registration; reserve
  // sizes it for every folder before the push_backs.
  static std::vector<std::vector<velliro::TPictureBitmap>> sets;
  std::vector<std::string> names;
  std::string all = dirs;
  // Splitting on ':' with at allowed to reach the end keeps a trailing empty part: "a:b" gives "a"
  // and "b", while "a:" gives "a" and "".
  for (std::size_t at = 0; at <= all.size();) {
    const std::size_t end = std::min(all.find(':', at), all.size());
    names.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  sets.reserve(names.size());
  for (const std::string& name : names) sets.push_back(Pictures(name));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The label is the last path component, so two folders with the same final name get the same
    // benchmark names.
    const std::string label = std::filesystem::path(names[i]).filename().string();
    // Each folder is registered twice, LZW then Flate, on the same flattened bitmaps, so their
    // stream_bytes compare directly.
    benchmark::RegisterBenchmark(("LZW/" + label).c_str(), Encode, &sets[i],
                                 velliro::Compression::LZW)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("Flate/" + label).c_str(), Encode, &sets[i],
                                 velliro::Compression::Flate)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
