// Picture data embedded as its file holds it, when the picture keeps its own pixel size.
#pragma once

#include <filesystem>
#include <optional>

#include "pdf/pdf_builder.h"

namespace velliro {

struct KeptPicture {
  TPDFEncodedImage image;
  int width = 0;  // placed size in points
  int height = 0;
};

// With compression JPEG, a JPEG file's coded data; with G4 or G3, the fax strip of a
// bilevel TIFF frame coded the same way. Only when the picture, turned by `angle`
// (counter-clockwise), fits the cell at its own size or keeps all its pixels at this
// quality; nothing otherwise, and nothing for data a PDF reader could not take as it is,
// so the caller goes the usual way.
std::optional<KeptPicture> KeepOriginalData(const std::filesystem::path& file, int frame, int angle,
                                            int cell_width, int cell_height, int quality,
                                            Compression compression);

}  // namespace velliro
