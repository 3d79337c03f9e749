// Listing the pictures of a folder and sorting lists of names.
#pragma once

#include <filesystem>
#include <vector>

namespace velliro {

// Entries of the folder (no recursion, hidden ones included) whose names pass
// IsPictureFile, subfolders with picture names too. Unsorted.
std::vector<std::filesystem::path> ScanFolder(const std::filesystem::path& folder);

// Sorts by full path regardless of case, as names added to the list are sorted.
void SortFileList(std::vector<std::filesystem::path>& names);

}  // namespace velliro
