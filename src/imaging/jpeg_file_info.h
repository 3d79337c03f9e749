// What a JPEG file's markers say, for embedding its data as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velliro {

struct TJpegFileInfo {
  int width = 0;  // as stored, before the orientation is applied
  int height = 0;
  int components = 0;  // 1 grey, 3 YCbCr or RGB, 4 CMYK or YCCK
  bool progressive = false;
  bool adobe = false;        // an Adobe marker: four-component data is stored inverted
  int orientation = 1;       // EXIF value still to apply; 1 = upright
  std::string icc;           // the embedded ICC profile, its pieces joined; empty if none
  std::size_t data_end = 0;  // bytes up to and including the end-of-image marker
};

// Walks every marker of the file's bytes, the coded scans included. Gives nothing for data
// a PDF reader's DCT decoder may not take or that is damaged: not a JPEG, arithmetic
// coding, lossless or hierarchical modes, more than 8 bits per sample, 2 components, a
// height set later by a DNL marker, a missing scan or a missing end.
std::optional<TJpegFileInfo> InspectJpeg(const std::uint8_t* data, std::size_t size);

// The Orientation entry of IFD0 in the TIFF block of Exif data; 1 when there is none.
int ExifOrientation(const std::uint8_t* tiff, std::size_t size);

}  // namespace velliro
