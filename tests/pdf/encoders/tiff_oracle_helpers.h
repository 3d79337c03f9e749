// libtiff as an independent decoder of our fax and LZW data: the data go into a
// one-strip TIFF in memory and come back through TIFFReadEncodedStrip.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velliro::testing {

enum class FaxKind { G4, G3TwoD };

// Decodes `rows` rows of `width` pixels; each decoded row holds (width + 7) / 8 bytes,
// 1 bits black. Empty when libtiff reports an error.
std::optional<std::vector<std::uint8_t>> DecodeFax(const std::vector<std::uint8_t>& data,
                                                   FaxKind kind, int width, int rows);

// Decodes LZW data back to `size` bytes. Empty when libtiff reports an error.
std::optional<std::vector<std::uint8_t>> DecodeLzw(const std::vector<std::uint8_t>& data,
                                                   std::size_t size);

// Decodes run-length data back to `size` bytes (at least 1) through libtiff's PackBits
// decoder, which reads RunLengthDecode data alike up to the end byte 128.
std::optional<std::vector<std::uint8_t>> DecodeRunLength(const std::vector<std::uint8_t>& data,
                                                         std::size_t size);

}  // namespace velliro::testing
