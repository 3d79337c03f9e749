// Listing the pictures of a folder and sorting lists of names.
#pragma once

#include <filesystem>
#include <vector>

namespace velliro {

// Entries of the folder (no recursion, hidden ones included) whose names pass
// IsPictureFile, subfolders with picture names too; unsorted. Empty when the folder is
// empty, missing or unreadable.
std::vector<std::filesystem::path> ScanFolder(const std::filesystem::path& folder);

// Sorts ascending by full path without regard to letter case (Unicode simple case
// folding, then code point order, so the order is the same in every locale); names that
// differ only in case are ordered by their exact bytes.
void SortFileList(std::vector<std::filesystem::path>& names);

}  // namespace velliro
