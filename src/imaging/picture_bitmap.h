// The in-memory picture that flows from the picture layer to the PDF writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velliro {

enum class TPixelFormat {
  pf1g,     // 1 bit per pixel, first pixel in the most significant bit, 1 = white
  pf24RGB,  // 3 bytes per pixel in the order blue, green, red
};

// Rows run from the top; every row is padded to a multiple of 4 bytes. The optional
// alpha channel holds one byte per pixel (0 transparent .. 255 opaque), unpadded.
class TPictureBitmap {
 public:
  TPictureBitmap() = default;
  TPictureBitmap(int width, int height, TPixelFormat format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TPixelFormat PixelFormat() const { return format_; }
  bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }

  // Bytes from the start of one row to the start of the next.
  std::size_t Stride() const { return stride_; }
  // Bytes of a row that hold pixels: (w + 7) / 8 for pf1g, 3 * w for pf24RGB.
  std::size_t RowBytes() const;

  std::uint8_t* Row(int y) { return pixels_.data() + stride_ * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + stride_ * static_cast<std::size_t>(y);
  }
  std::uint8_t* Bits() { return pixels_.data(); }
  const std::uint8_t* Bits() const { return pixels_.data(); }

  bool HasAlpha() const { return !alpha_.empty(); }
  // Makes an alpha channel, fully opaque.
  void AddAlpha();
  void RemoveAlpha() {
    alpha_.clear();
    alpha_.shrink_to_fit();
  }
  std::uint8_t* AlphaRow(int y) { return alpha_.data() + static_cast<std::size_t>(width_) * y; }
  const std::uint8_t* AlphaRow(int y) const {
    return alpha_.data() + static_cast<std::size_t>(width_) * y;
  }

  // Pixel helpers for tests and small jobs; not meant for inner loops.
  bool GetBit(int x, int y) const;
  void SetBit(int x, int y, bool white);

 private:
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24RGB;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> alpha_;
};

}  // namespace velliro
