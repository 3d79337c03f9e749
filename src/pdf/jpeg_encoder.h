// Baseline JPEG for DCTDecode image streams, through libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/picture_bitmap.h"

namespace velliro {

// Compresses a pf24RGB bitmap: YCbCr, 4:2:0, accurate integer DCT, standard Huffman
// tables, JFIF header, baseline quantisation at the given quality. Returns the whole
// byte sequence from SOI to EOI. Throws std::runtime_error with libjpeg's message.
std::vector<std::uint8_t> EncodeJPEG(const TPictureBitmap& bitmap, int quality);

}  // namespace velliro
