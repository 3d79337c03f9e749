#include "common/fit_size.h"

#include "common/rounding.h"

namespace velliro {

double FitSize(int box_width, int box_height, int& width, int& height) {
  if (box_width >= width && box_height >= height) return 1.0;
  // A zero side cannot set a ratio; it stays zero whatever the other side becomes.
  double ratio = width > 0 ? static_cast<double>(box_width) / width : 1.0;
  if (height > 0) {
    double height_ratio = static_cast<double>(box_height) / height;
    if (width <= 0 || height_ratio < ratio) ratio = height_ratio;
  }
  width = Round(width * ratio);
  height = Round(height * ratio);
  return ratio;
}

}  // namespace velliro
