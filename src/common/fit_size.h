// Shrinking a picture size into a box.
#pragma once

namespace velliro {

// Shrinks (width, height) into box_width x box_height keeping the aspect ratio; never
// enlarges. Returns the ratio applied (1 when the size already fits).
double FitSize(int box_width, int box_height, int& width, int& height);

}  // namespace velliro
