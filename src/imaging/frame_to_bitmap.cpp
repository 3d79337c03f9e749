#include "imaging/frame_to_bitmap.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace velliro {
namespace {

bool HasAlphaBand(int bands) { return bands == 2 || bands == 4; }

// Packs one row of grey bytes that are all 0 or 255 into bits, eight at a time; false as
// soon as any byte is something else.
bool PackGreyRow(const std::uint8_t* grey, int width, std::uint8_t* bits) {
  static const auto kReversed = [] {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
      int r = 0;
      for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1) << (7 - i);
      table[b] = static_cast<std::uint8_t>(r);
    }
    return table;
  }();
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t v;
    std::memcpy(&v, grey + x, 8);
    // Every byte 0x00 or 0xFF: each bit equals its neighbour within the byte.
    if (((v ^ (v >> 1)) & 0x7F7F7F7F7F7F7F7FULL) != 0) return false;
    // Gathers the top bit of each byte; byte i lands in bit i, so the order is reversed.
    const auto gathered =
        static_cast<std::uint8_t>(((v & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56);
    bits[x >> 3] = kReversed[gathered];
  }
  std::uint8_t last = 0;
  for (int i = 0; x + i < width; ++i) {
    const std::uint8_t v = grey[x + i];
    if (v != 0 && v != 255) return false;
    if (v) last = static_cast<std::uint8_t>(last | (0x80 >> i));
  }
  if (x < width) bits[x >> 3] = last;
  return true;
}

// The same for interleaved samples: every pixel's colour samples all 0 or all 255.
bool PackRow(const std::uint8_t* row, int width, int bands, std::uint8_t* bits) {
  const int colour_bands = bands - (HasAlphaBand(bands) ? 1 : 0);
  for (int x = 0; x < width; ++x, row += bands) {
    const std::uint8_t v = row[0];
    if (v != 0 && v != 255) return false;
    if (colour_bands == 3 && (row[1] != v || row[2] != v)) return false;
    if (v) bits[x >> 3] = static_cast<std::uint8_t>(bits[x >> 3] | (0x80 >> (x & 7)));
  }
  return true;
}

}  // namespace

TBitmapAssembler::TBitmapAssembler(const TFrameLayout& layout)
    : layout_(layout), bilevel_(!layout.lossy) {
  if (layout.bands < 1 || layout.bands > 4) throw std::logic_error("unsupported band count");
  bitmap_ = TPictureBitmap(layout.width, layout.height,
                           bilevel_ ? TPixelFormat::pf1g : TPixelFormat::pf24RGB);
  if (HasAlphaBand(layout.bands)) bitmap_.AddAlpha();
}

void TBitmapAssembler::AddRows(const std::uint8_t* rows, std::size_t stride, int count) {
  for (int i = 0; i < count; ++i) AddRow(rows + stride * static_cast<std::size_t>(i));
}

void TBitmapAssembler::AddRow(const std::uint8_t* row) {
  if (next_row_ >= layout_.height) throw std::logic_error("more rows than the frame has");
  const int y = next_row_++;
  const int bands = layout_.bands;
  const int width = layout_.width;
  if (HasAlphaBand(bands)) {
    std::uint8_t* alpha = bitmap_.AlphaRow(y);
    for (int x = 0; x < width; ++x) alpha[x] = row[x * bands + bands - 1];
  }
  if (bilevel_) {
    std::uint8_t* bits = bitmap_.Row(y);
    const bool packed =
        bands == 1 ? PackGreyRow(row, width, bits) : PackRow(row, width, bands, bits);
    if (packed) return;
    GiveUpBilevel();
  }
  std::uint8_t* d = bitmap_.Row(y);
  if (bands >= 3) {
    for (int x = 0; x < width; ++x, row += bands, d += 3) {
      d[0] = row[2];
      d[1] = row[1];
      d[2] = row[0];
    }
  } else {
    for (int x = 0; x < width; ++x, row += bands, d += 3) d[0] = d[1] = d[2] = row[0];
  }
}

// A row that is not pure black and white: the rows packed so far are widened again,
// which is exact since they hold nothing but black and white.
void TBitmapAssembler::GiveUpBilevel() {
  bilevel_ = false;
  TPictureBitmap colour(layout_.width, layout_.height, TPixelFormat::pf24RGB);
  if (bitmap_.HasAlpha()) {
    colour.AddAlpha();
    std::memcpy(colour.AlphaRow(0), bitmap_.AlphaRow(0),
                static_cast<std::size_t>(layout_.width) * static_cast<std::size_t>(layout_.height));
  }
  for (int y = 0; y + 1 < next_row_; ++y) {
    std::uint8_t* d = colour.Row(y);
    for (int x = 0; x < layout_.width; ++x, d += 3) {
      d[0] = d[1] = d[2] = bitmap_.GetBit(x, y) ? 255 : 0;
    }
  }
  bitmap_ = std::move(colour);
}

TPictureBitmap TBitmapAssembler::Finish() {
  if (next_row_ != layout_.height) throw std::logic_error("rows of the frame are missing");
  return std::move(bitmap_);
}

}  // namespace velliro
