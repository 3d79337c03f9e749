// The merged image of a CMYK Photoshop file. libvips reads PSD only through ImageMagick,
// whose version 6 hands over cyan, magenta and yellow but drops the black plate, so CMYK
// PSD files are read here instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velliro {

struct TPsdCmykImage {
  int width = 0;
  int height = 0;
  int bits = 8;  // 8 or 16 per sample
  // Interleaved C, M, Y, K as ink amounts (0 = no ink); 16-bit samples in host order.
  std::vector<std::uint8_t> samples;
  std::string icc_profile;  // embedded profile, empty when there is none
};

// Nothing when the file is not a PSD or PSB in CMYK of 8 or 16 bits, so another reader
// can try. Throws PictureReadError for a damaged file or one over max_pixels.
std::optional<TPsdCmykImage> ReadPsdCmykImage(const std::filesystem::path& file,
                                              long long max_pixels);

}  // namespace velliro
