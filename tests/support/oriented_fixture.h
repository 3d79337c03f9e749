// What a picture file must store so that EXIF orientation `orientation` shows `upright`.
#pragma once

#include <vips/vips8>

namespace velliro::fixtures {

inline vips::VImage StoredForOrientation(const vips::VImage& upright, int orientation) {
  switch (orientation) {
    case 2:
      return upright.fliphor();
    case 3:
      return upright.rot180();
    case 4:
      return upright.flipver();
    case 5:
      return upright.rot90().fliphor();  // the transpose is its own inverse
    case 6:
      return upright.rot270();
    case 7:
      return upright.rot90().flipver();
    case 8:
      return upright.rot90();
    default:
      return upright;
  }
}

}  // namespace velliro::fixtures
