// What a decoder tells about one frame without decoding its pixels.
#pragma once

#include <string>

namespace velliro {

struct TFrameHeader {
  int width = 0;  // as stored in the file, before the orientation is applied
  int height = 0;
  int orientation = 1;  // EXIF value still to apply; 1 = upright
  int frame_count = 1;  // pages or frames the decoder reports for the whole file
  std::string format;   // "jpeg", "png", "tiff", "gif", "raw", "magick:ICO", ...
};

}  // namespace velliro
