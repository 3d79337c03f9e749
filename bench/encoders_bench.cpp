// The four image stream encoders against libtiff's own coders on the same rows:
// a 300 dpi A4 bilevel page (2480 x 3508, text-like) and a 12-megapixel colour picture.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "../tests/pdf/encoders/memory_tiff.h"
#include "pdf/encoders/ccitt.h"
#include "pdf/encoders/lzw.h"
#include "pdf/encoders/run_length.h"

namespace {

using velliro::testing::MemoryTiff;

// The page is A4 at 300 dpi; the photograph is 12 megapixels.
constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

struct BilevelPage {
  // Rows are rounded up to whole 32-bit words: (2480 + 31) / 32 = 78 words, or 312 bytes, against
  // 310 bytes of pixels.
  std::size_t stride =
      static_cast<std::size_t>((kPageWidth + 31) / 32) * 4;  // as the bitmap pads rows
  std::size_t row_bytes = (kPageWidth + 7) / 8;
  std::vector<std::uint8_t> padded;  // rows of `stride` bytes, 1 bits black
  std::vector<std::uint8_t> packed;  // rows of `row_bytes` bytes, for libtiff and run-length

  // Both buffers start zeroed, so every pixel is white until set marks it.
  BilevelPage() : padded(stride * kPageHeight), packed(row_bytes * kPageHeight) {
    // Lines of glyph-sized strokes inside 1-inch margins, about 8 % black as on a printed page.
    std::mt19937 random(42);
    // Bits run from the high end of each byte: x = 10 lands in byte 1 with mask 0x80 >> 2 = 0x20.
    auto set = [&](int x, int y) {
      padded[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x >> 3)] |=
          static_cast<std::uint8_t>(0x80 >> (x & 7));
    };
    // Text lines start every 50 rows from 300, and stop while a line would still end above the
    // bottom margin.
    for (int top = 300; top + 40 < kPageHeight - 300; top += 50) {
      if (random() % 12 == 0) continue;  // paragraph gap
      for (int x = 300; x < kPageWidth - 300;) {
        // A glyph is 18 to 31 pixels wide; its strokes start inside its first glyph - 4 pixels, so
        // they stay within it.
        const int glyph = 18 + static_cast<int>(random() % 14);
        const int strokes = 1 + static_cast<int>(random() % 3);
        for (int s = 0; s < strokes; ++s) {
          const int sx = x + static_cast<int>(random() % static_cast<unsigned>(glyph - 4));
          const int thick = 3 + static_cast<int>(random() % 2);
          const int y0 = top + static_cast<int>(random() % 10),
                    y1 = top + 28 + static_cast<int>(random() % 8);
          // Slant is -2 to 2 and shifts a stroke one pixel sideways every 8 rows, for a stroke
          // that leans.
          const int slant = static_cast<int>(random() % 5) - 2;
          for (int y = y0; y < y1; ++y)
            for (int dx = 0; dx < thick; ++dx) set(sx + dx + slant * (y - y0) / 8, y);
        }
        if (random() % 3 == 0) {  // a horizontal bar
          const int y = top + 10 + static_cast<int>(random() % 12);
          for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < glyph - 4; ++dx) set(x + dx, y + dy);
        }
        // Glyphs are usually 2 pixels apart; about one in five is followed by a 14-pixel word gap.
        x += glyph + (random() % 5 == 0 ? 14 : 2);
      }
    }
    // Each packed row takes the first 310 bytes of its padded row and drops the 2 pad bytes.
    for (int y = 0; y < kPageHeight; ++y)
      std::copy_n(padded.data() + static_cast<std::size_t>(y) * stride, row_bytes,
                  packed.data() + static_cast<std::size_t>(y) * row_bytes);
  }
  // The CCITT coders get rows from the padded buffer, the way the bitmap holds them.
  const std::uint8_t* Row(int y) const {
    return padded.data() + static_cast<std::size_t>(y) * stride;
  }
};

struct ColourPicture {
  std::size_t row_bytes = static_cast<std::size_t>(kPhotoWidth) * 3;
  std::vector<std::uint8_t> rgb;  // rows of red, green, blue

  ColourPicture() : rgb(row_bytes * kPhotoHeight) {
    // Smooth light with sensor noise, the way photographs look to a coder.
    std::mt19937 random(7);
    std::size_t i = 0;
    for (int y = 0; y < kPhotoHeight; ++y) {
      for (int x = 0; x < kPhotoWidth; ++x) {
        const int noise = static_cast<int>(random() % 7) - 3;
        // Each channel follows its own slow gradient across the picture, and the same noise of -3
        // to 3 is added to all three.
        const int base[3] = {60 + x * 120 / kPhotoWidth, 90 + y * 100 / kPhotoHeight,
                             140 - (x + y) * 80 / (kPhotoWidth + kPhotoHeight)};
        for (int c = 0; c < 3; ++c)
          rgb[i++] = static_cast<std::uint8_t>(std::clamp(base[c] + noise, 0, 255));
      }
    }
  }
};

// The static is built once, on first call; main calls this before the benchmarks so making the
// page is never timed.
const BilevelPage& Page() {
  static const BilevelPage page;
  return page;
}

const ColourPicture& Photo() {
  static const ColourPicture photo;
  return photo;
}

// Throughput is counted on the input size; coded_bytes is the output of the last iteration, which
// all iterations share.
void ReportBytes(benchmark::State& state, std::size_t input, std::size_t coded) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input));
  state.counters["coded_bytes"] = static_cast<double>(coded);
}

// Ours --------------------------------------------------------------------------------

void RunLengthPage(benchmark::State& state) {
  const auto& page = Page();
  std::size_t coded = 0;
  for (auto _ : state) {
    // As the image path does it: all rows in one buffer, then one call.
    std::vector<std::uint8_t> out(velliro::RunLengthBound(page.packed.size()));
    coded = velliro::RunLengthEncode(page.packed.data(), page.packed.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, page.packed.size(), coded);
}

// Encode is one of the CCITT row coders; both share this signature, so one body times G4 and G3
// 2D.
template <void (*Encode)(const std::uint8_t*, int, velliro::CCITTCoderState&)>
void FaxPage(benchmark::State& state) {
  const auto& page = Page();
  std::size_t coded = 0;
  for (auto _ : state) {
    // A fresh coder each iteration, so its output starts empty and coded holds one page's stream.
    velliro::CCITTCoderState coder;
    // Rows go in as stored, with the 2 pad bytes, and the width in pixels tells the coder where
    // each row ends.
    for (int y = 0; y < kPageHeight; ++y) Encode(page.Row(y), kPageWidth, coder);
    // The closing call with no row and zero width comes after the last row, and the size is read
    // only after it.
    Encode(nullptr, 0, coder);
    coded = coder.output.size();
    benchmark::DoNotOptimize(coder.output.data());
  }
  ReportBytes(state, page.packed.size(), coded);
}

// stride and row_bytes differ so the page's padded rows can be coded without their padding; the
// photo passes the same value for both.
void LzwRows(benchmark::State& state, const std::uint8_t* rows, std::size_t row_bytes,
             std::size_t stride, int height) {
  std::size_t coded = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    velliro::LZWEncoderStatePtr coder;
    for (int y = 0; y < height; ++y)
      velliro::LZWEncode(rows + stride * static_cast<std::size_t>(y), row_bytes, out, coder);
    velliro::LZWEncode(nullptr, 0, out, coder);
    coded = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // The input counts row_bytes per row, without padding, so ours and libtiff are measured on the
  // same bytes.
  ReportBytes(state, row_bytes * static_cast<std::size_t>(height), coded);
}

void LzwPage(benchmark::State& state) {
  const auto& page = Page();
  LzwRows(state, page.padded.data(), page.row_bytes, page.stride, kPageHeight);
}

void LzwPhoto(benchmark::State& state) {
  const auto& photo = Photo();
  LzwRows(state, photo.rgb.data(), photo.row_bytes, photo.row_bytes, kPhotoHeight);
}

// libtiff -----------------------------------------------------------------------------

// Codes `bytes` as one strip of a TIFF held in memory; returns the file size.
std::size_t LibtiffStrip(const std::vector<std::uint8_t>& bytes, int width, int height, int bits,
                         int samples, int compression, std::uint32_t group3_options) {
  // Reserving half the input up front keeps most growth of the in-memory file out of the timing.
  MemoryTiff file;
  file.Bytes().reserve(bytes.size() / 2);
  TIFF* tif = file.Open("w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  // Rows per strip equal to the height puts the whole picture in the single strip 0 written below.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // MINISWHITE makes a 1 bit black, as in the generated page; 8-bit grey is MINISBLACK and three
  // samples are RGB.
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
               samples == 3 ? PHOTOMETRIC_RGB
               : bits == 1  ? PHOTOMETRIC_MINISWHITE
                            : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  // Group 3 options are set only for the Group 3 coder.
  if (compression == COMPRESSION_CCITTFAX3)
    TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, group3_options);
  // libtiff takes the buffer as non-const, hence the const_cast.
  TIFFWriteEncodedStrip(tif, 0, const_cast<std::uint8_t*>(bytes.data()),
                        static_cast<tmsize_t>(bytes.size()));
  TIFFClose(tif);
  // The size is of the whole TIFF, header and directory included, so it runs a little above a bare
  // coded stream.
  return file.Bytes().size();
}

void LibtiffPage(benchmark::State& state, int compression, int bits,
                 std::uint32_t group3_options = 0) {
  const auto& page = Page();
  // Bilevel rows are 1 bit wide; run-length and LZW see the same bytes as 8-bit samples.
  const int width = bits == 1 ? kPageWidth : static_cast<int>(page.row_bytes);
  std::size_t coded = 0;
  // Each iteration opens, sets up and closes a whole TIFF, so that work is timed with the coding.
  for (auto _ : state)
    coded = LibtiffStrip(page.packed, width, kPageHeight, bits, 1, compression, group3_options);
  ReportBytes(state, page.packed.size(), coded);
}

void LibtiffG4Page(benchmark::State& state) { LibtiffPage(state, COMPRESSION_CCITTFAX4, 1); }
void LibtiffG3TwoDPage(benchmark::State& state) {
  LibtiffPage(state, COMPRESSION_CCITTFAX3, 1, GROUP3OPT_2DENCODING);
}
void LibtiffLzwPage(benchmark::State& state) { LibtiffPage(state, COMPRESSION_LZW, 8); }
void LibtiffPackBitsPage(benchmark::State& state) { LibtiffPage(state, COMPRESSION_PACKBITS, 8); }

void LibtiffLzwPhoto(benchmark::State& state) {
  const auto& photo = Photo();
  std::size_t coded = 0;
  for (auto _ : state)
    coded = LibtiffStrip(photo.rgb, kPhotoWidth, kPhotoHeight, 8, 3, COMPRESSION_LZW, 0);
  ReportBytes(state, photo.rgb.size(), coded);
}

// A null warning handler keeps libtiff warnings off the output.
void Silence() { TIFFSetWarningHandler(nullptr); }

}  // namespace

// Each coder is named with the same prefix for ours and for libtiff, so the pairs sit together in
// the report.
BENCHMARK(FaxPage<velliro::CCITTEncodeRowG4>)->Name("G4/page/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LibtiffG4Page)->Name("G4/page/libtiff")->Unit(benchmark::kMillisecond);
BENCHMARK(FaxPage<velliro::CCITTEncodeRowG3TwoD>)
    ->Name("G3_2D/page/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LibtiffG3TwoDPage)->Name("G3_2D/page/libtiff")->Unit(benchmark::kMillisecond);
BENCHMARK(LzwPage)->Name("LZW/page/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LibtiffLzwPage)->Name("LZW/page/libtiff")->Unit(benchmark::kMillisecond);
BENCHMARK(RunLengthPage)->Name("RunLength/page/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LibtiffPackBitsPage)
    ->Name("RunLength/page/libtiff_packbits")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LzwPhoto)->Name("LZW/photo12MP/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LibtiffLzwPhoto)->Name("LZW/photo12MP/libtiff")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  Silence();
  // Building the page and photograph here keeps that work out of the first benchmark to use them.
  Page();
  Photo();
  benchmark::Initialize(&argc, argv);
  // Any flag the library did not recognise ends the run with status 1 before anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
