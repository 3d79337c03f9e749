// What the markers at the head of a JPEG file tell without decoding it: the stored size,
// the EXIF orientation and the small preview picture cameras embed in their EXIF block.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velliro {

struct TJpegHeader {
  int width = 0;  // as stored, before the orientation is applied
  int height = 0;
  int components = 0;  // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
  int orientation = 1;
  bool has_icc_profile = false;
  std::string exif_thumbnail;  // a complete JPEG file, empty when there is none
};

// nullopt when the file is not a JPEG or its markers are damaged before the frame header.
// Reads only the markers, never the picture data.
std::optional<TJpegHeader> ReadJpegHeader(const std::filesystem::path& file);

// Takes the orientation and the preview from the body of an APP1 "Exif" block (after its
// six-byte "Exif\0\0" mark) into header.
void ReadExifBlock(const std::string& tiff, TJpegHeader& header);

}  // namespace velliro
