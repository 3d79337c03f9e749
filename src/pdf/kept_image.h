// Image XObjects of picture data embedded as its file holds it: JPEG and fax strips.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/jpeg_file_info.h"
#include "imaging/tiff_fax_strip.h"
#include "pdf/pdf_builder.h"

namespace velliro {

// The placement matrix (see TPDFEncodedImage) of stored pixels that need the EXIF
// orientation `orientation` and then a turn by angle_ccw (0, 90, 180, 270) to be seen.
std::array<int, 6> StoredPlacement(int orientation, int angle_ccw);

// `bytes` is the JPEG file up to its end marker; info its markers. The picture is shown
// upright by its orientation and then turned by angle_ccw.
TPDFEncodedImage EmbedJpegData(std::vector<std::uint8_t> bytes, const TJpegFileInfo& info,
                               int angle_ccw);

TPDFEncodedImage EmbedFaxStrip(TTiffFaxStrip strip, int angle_ccw);

}  // namespace velliro
