// How the conversion run scales with worker threads, on generated photographs and scans.
// The pictures are made once in $TMPDIR/velliro-conversion-bench.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>
#include <vips/vips8>

#include "layout/core/conversion_run.h"

namespace {
namespace fs = std::filesystem;
using velliro::ImageEntry;
using velliro::ImageEntryVector;
using velliro::PageSettings;

// Falls back to /tmp when TMPDIR is unset; create_directories does nothing if the folder already
// exists, so calling this once per picture and again for the output costs only a check.
fs::path BenchDir() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "velliro-conversion-bench";
  fs::create_directories(dir);
  return dir;
}

// Noise photographs (the worst case for JPEG) and bilevel A4 scans at 300 dpi.
ImageEntryVector Pictures(bool scans, int count) {
  // The static local makes VIPS_INIT run once, however many benchmarks call Pictures; its result
  // is not checked.
  static const bool started = VIPS_INIT("conversion_run_bench") == 0;
  (void)started;
  ImageEntryVector entries;
  for (int i = 0; i < count; ++i) {
    // Scans and photographs differ in name and extension (scan3.tif, photo3.jpg), so both sets can
    // live side by side in the one folder.
    const fs::path file =
        BenchDir() / ((scans ? "scan" : "photo") + std::to_string(i) + (scans ? ".tif" : ".jpg"));
    // A file left by an earlier run is reused as it is, so a change to how pictures are made below
    // only shows once the old files are deleted.
    if (!fs::exists(file)) {
      if (scans) {
        // Keeping only noise above 200 leaves one bit per pixel, which the filename options write
        // as a CCITT G4 TIFF.
        vips::VImage page =
            vips::VImage::gaussnoise(2480, 3508, vips::VImage::option()->set("sigma", 60.0));
        (page > 200).write_to_file((file.string() + "[compression=ccittfax4,bitdepth=1]").c_str());
      } else {
        vips::VImage noise =
            vips::VImage::gaussnoise(4000, 3000, vips::VImage::option()->set("sigma", 40.0));
        // One noise band joined with two copies of itself gives three equal bands, cast to 8 bits
        // before the JPEG is written at quality 90.
        noise.bandjoin({noise, noise})
            .cast(VIPS_FORMAT_UCHAR)
            .write_to_file((file.string() + "[Q=90]").c_str());
      }
    }
    entries.Add(ImageEntry{file});
  }
  return entries;
}

void Convert(benchmark::State& state, bool scans, PageSettings settings) {
  const ImageEntryVector entries = Pictures(scans, 8);
  velliro::ConversionOptions options;
  // The thread count comes from each Arg below, so every benchmark runs once with 1 thread and
  // once with 2.
  options.threads = static_cast<int>(state.range(0));
  const fs::path out = BenchDir() / "out.pdf";
  // Every iteration writes the same out.pdf and overwrites the last one.
  for (auto _ : state) velliro::RunConversion(entries, settings, out, options);
  // The 8 must match the count passed to Pictures above; kIsRate divides it by the elapsed time to
  // give pictures per second.
  state.counters["pictures/s"] =
      benchmark::Counter(8.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PhotosToA4(benchmark::State& state) { Convert(state, false, PageSettings()); }

void BM_ScansToA4G4Quality100(benchmark::State& state) {
  PageSettings settings;
  settings.compression = velliro::Compression::G4;
  settings.quality = 100;
  Convert(state, true, settings);
}

// UseRealTime times on the wall clock, which is what more threads should shorten, while
// MeasureProcessCPUTime still reports the CPU of all threads.
BENCHMARK(BM_PhotosToA4)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ScansToA4G4Quality100)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
