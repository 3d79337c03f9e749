// The picture layer against libvips and libtiff doing the same job on the same bytes.
//   picture_layer_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <filesystem>
#include <random>
#include <string>
#include <vips/vips8>

#include "imaging/picture_reader.h"
#include "imaging/picture_transform.h"

namespace {

using velliro::TPictureBitmap;
using velliro::TPixelFormat;
using vips::VImage;

// Inputs are written once into a folder of their own.
struct Corpus {
  // The folder name carries the process id, so two benchmark processes running at once write
  // separate corpora; the destructor removes it.
  std::filesystem::path dir;
  std::filesystem::path photo;  // 6000 x 4000 JPEG, 24 megapixels
  std::filesystem::path scan;   // 2480 x 3508 bilevel TIFF in G4 (A4 at 300 dpi)
  Corpus() {
    // VIPS_INIT runs before the first VImage call made here.
    VIPS_INIT("picture_layer_bench");
    dir = std::filesystem::temp_directory_path() /
          ("velliro-picture-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    photo = dir / "photo.jpg";
    scan = dir / "scan.tif";
    // xyz gives band 0 the x and band 1 the y coordinate, so x/24 climbs from 0 to 249 across 6000
    // columns (5999/24 is about 249.96) and y/16 from 0 to 249 down 4000 rows, while the third
    // band is noise around 128 with sigma 20.
    const VImage xy = VImage::xyz(6000, 4000);
    const VImage noise = VImage::gaussnoise(6000, 4000, VImage::option()->set("sigma", 20));
    const VImage photo_image =
        (xy[0] / 24)
            .bandjoin(xy[1] / 16)
            .bandjoin(noise + 128)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    photo_image.jpegsave(photo.c_str(), VImage::option()->set("Q", 90));
    // Text-like lines: short black runs on white rows.
    const VImage page_xy = VImage::xyz(2480, 3508);
    // A row is ink only when y mod 40 is under 24, giving bands of 24 inked rows and 16 white
    // ones; within them (7x + 3y) mod 23 under 6 makes short runs; and x lies in 201..2279,
    // leaving side margins. At y = 0, x = 201 gives 1407 mod 23 = 4, so it is ink.
    const VImage ink = ((page_xy[1] % 40) < 24) & ((page_xy[0] * 7 + page_xy[1] * 3) % 23 < 6) &
                       (page_xy[0] > 200) & (page_xy[0] < 2280);
    // Ink becomes 0 (black) and paper 255, then is saved at 1 bit per pixel with CCITT Group 4
    // compression.
    ink.ifthenelse(0, 255)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W))
        .tiffsave(scan.c_str(), VImage::option()
                                    ->set("bitdepth", 1)
                                    ->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_CCITTFAX4));
  }
  ~Corpus() { std::filesystem::remove_all(dir); }
};

// The static corpus is built once, on the first call; since benchmarks call this before their
// timed loop, writing the files is never measured.
const Corpus& Files() {
  static const Corpus corpus;
  return corpus;
}

TPictureBitmap Photo12Mp() {
  // A fixed mt19937 seed makes the noise bytes the same on every run, and the lambda fills them
  // only once.
  static const TPictureBitmap bitmap = [] {
    TPictureBitmap b(4000, 3000, TPixelFormat::pf24RGB);
    std::mt19937 random(1);
    for (int y = 0; y < b.Height(); ++y) {
      // Only RowBytes bytes of each row are filled, not the whole stride.
      for (std::size_t i = 0; i < b.RowBytes(); ++i)
        b.Row(y)[i] = static_cast<std::uint8_t>(random());
    }
    return b;
  }();
  return bitmap;
}

// A photo for an A4 page at quality 20: about 700 x 990 pixels are needed.
void BM_ReadPhotoShrunk_Velliro(benchmark::State& state) {
  const auto& file = Files().photo;
  for (auto _ : state) {
    // The same 990 by 660 bounds go to the vips thumbnail below, so both produce outputs of a
    // comparable size.
    benchmark::DoNotOptimize(velliro::ReadPicture(file, {0, 990, 660}));
  }
}
// Process CPU time adds up the work of every thread, while real time gives the wall clock that the
// reported rate uses, so multi-threaded decoding is compared by elapsed time with its total work
// still shown.
BENCHMARK(BM_ReadPhotoShrunk_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ReadPhotoShrunk_VipsThumbnail(benchmark::State& state) {
  const auto& file = Files().photo;
  for (auto _ : state) {
    // vips evaluates lazily; write_to_memory forces the decode and shrink, and g_free releases the
    // buffer it returns.
    VImage t = VImage::thumbnail(file.c_str(), 990, VImage::option()->set("height", 660));
    std::size_t size = 0;
    g_free(t.write_to_memory(&size));
  }
}
BENCHMARK(BM_ReadPhotoShrunk_VipsThumbnail)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ReadPhotoFull_Velliro(benchmark::State& state) {
  const auto& file = Files().photo;
  for (auto _ : state) benchmark::DoNotOptimize(velliro::ReadPicture(file, {}));
}
BENCHMARK(BM_ReadPhotoFull_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ReadPhotoFull_Vips(benchmark::State& state) {
  const auto& file = Files().photo;
  for (auto _ : state) {
    // Sequential access lets vips decode from top to bottom in one pass; write_to_memory makes it
    // decode every pixel.
    VImage image = VImage::new_from_file(file.c_str(),
                                         VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    std::size_t size = 0;
    g_free(image.write_to_memory(&size));
  }
}
BENCHMARK(BM_ReadPhotoFull_Vips)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ReadScanPage_Velliro(benchmark::State& state) {
  const auto& file = Files().scan;
  for (auto _ : state) benchmark::DoNotOptimize(velliro::ReadPicture(file, {}));
}
BENCHMARK(BM_ReadScanPage_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// libtiff decoding the same G4 page into packed rows: the least any reader has to do.
void BM_ReadScanPage_Libtiff(benchmark::State& state) {
  const auto& file = Files().scan;
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(file.c_str(), "r");
    std::uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // For a 2480-pixel 1-bit row the scanline is 310 bytes, so the page takes 310 * 3508 =
    // 1,087,480 bytes.
    std::vector<std::uint8_t> page(static_cast<std::size_t>(TIFFScanlineSize(tif)) * height);
    // Rows are read in order from 0, which a G4 strip needs because each row is coded against the
    // one above.
    for (std::uint32_t y = 0; y < height; ++y) {
      TIFFReadScanline(tif, page.data() + y * static_cast<std::size_t>(TIFFScanlineSize(tif)), y);
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_ReadScanPage_Libtiff)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// 12 megapixels down to an A4 page at 150 dpi.
void BM_Resample12MpToA4_Velliro(benchmark::State& state) {
  const TPictureBitmap source = Photo12Mp();
  // 1240 / 4000 and 930 / 3000 are both 0.31, so the aspect ratio is kept.
  for (auto _ : state) benchmark::DoNotOptimize(velliro::ResamplePicture(source, 1240, 930));
}
BENCHMARK(BM_Resample12MpToA4_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Resample12MpToA4_VipsLanczos3(benchmark::State& state) {
  const TPictureBitmap source = Photo12Mp();  // stride is 12000: rows are contiguous
  for (auto _ : state) {
    // The buffer is wrapped inside the loop, so setting up the image is timed along with the
    // resize; its size is 12000 * 3000 = 36,000,000 bytes.
    VImage in = VImage::new_from_memory(const_cast<std::uint8_t*>(source.Bits()),
                                        source.Stride() * source.Height(), source.Width(),
                                        source.Height(), 3, VIPS_FORMAT_UCHAR);
    VImage out = in.resize(
        1240.0 / 4000.0,
        VImage::option()->set("vscale", 930.0 / 3000.0)->set("kernel", VIPS_KERNEL_LANCZOS3));
    std::size_t size = 0;
    g_free(out.write_to_memory(&size));
  }
}
BENCHMARK(BM_Resample12MpToA4_VipsLanczos3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Rotate12Mp_Velliro(benchmark::State& state) {
  const TPictureBitmap source = Photo12Mp();
  for (auto _ : state) benchmark::DoNotOptimize(velliro::RotatePicture(source, 90));
}
BENCHMARK(BM_Rotate12Mp_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Rotate12Mp_Vips(benchmark::State& state) {
  const TPictureBitmap source = Photo12Mp();
  for (auto _ : state) {
    VImage in = VImage::new_from_memory(const_cast<std::uint8_t*>(source.Bits()),
                                        source.Stride() * source.Height(), source.Width(),
                                        source.Height(), 3, VIPS_FORMAT_UCHAR);
    std::size_t size = 0;
    // rot270 is used here as the counterpart of RotatePicture(source, 90).
    g_free(in.rot270().write_to_memory(&size));
  }
}
BENCHMARK(BM_Rotate12Mp_Vips)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_RotateScanPage_Velliro(benchmark::State& state) {
  // The page is decoded once before the timed loop, so only the rotation of the bilevel page is
  // measured.
  const TPictureBitmap page = velliro::ReadPicture(Files().scan, {});
  for (auto _ : state) benchmark::DoNotOptimize(velliro::RotatePicture(page, 90));
}
BENCHMARK(BM_RotateScanPage_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ResampleScanPage_Velliro(benchmark::State& state) {
  const TPictureBitmap page = velliro::ReadPicture(Files().scan, {});
  // 1000 / 2480 and 1415 / 3508 are both about 0.403, which keeps the page's proportions.
  for (auto _ : state) benchmark::DoNotOptimize(velliro::ResamplePicture(page, 1000, 1415));
}
BENCHMARK(BM_ResampleScanPage_Velliro)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
