#include "imaging/format_table.h"

namespace velliro {

bool IsPictureFile(const std::filesystem::path&) { return false; }
int FrameCount(const std::filesystem::path&) { return 0; }

}  // namespace velliro
