#include "imaging/scan_folder.h"

namespace velliro {

std::vector<std::filesystem::path> ScanFolder(const std::filesystem::path&) { return {}; }
void SortFileList(std::vector<std::filesystem::path>&) {}

}  // namespace velliro
