#include "cli/cli_picture_list.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

#include "cli/cli_option_values.h"
#include "imaging/format_table.h"
#include "imaging/scan_folder.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;

// One file to add: all its frames, or just one.
struct PictureItem {
  fs::path file;
  std::optional<int> frame;
  std::string argument;  // as typed, for messages
};

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// "FILE::N" with N decimal digits; the last "::" counts so that a name may hold "::".
std::optional<PictureItem> SplitFrameSuffix(const std::string& argument) {
  const std::size_t mark = argument.rfind("::");
  if (mark == std::string::npos || mark == 0 || mark + 2 == argument.size()) return std::nullopt;
  const std::string digits = argument.substr(mark + 2);
  if (digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return PictureItem{fs::path(argument.substr(0, mark)), std::stoi(digits), argument};
}

std::vector<PictureItem> FolderItems(const fs::path& folder, const std::string& argument) {
  std::vector<fs::path> names = ScanFolder(folder);
  // Subfolders with picture-like names are listed too; only files are pictures.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const fs::path& name) { return !IsRegularFile(name); }),
              names.end());
  SortFileList(names);
  std::vector<PictureItem> items;
  for (fs::path& name : names) items.push_back({std::move(name), std::nullopt, argument});
  return items;
}

std::vector<PictureItem> CollectItems(const std::vector<std::string>& pictures,
                                      const PictureListOptions& options) {
  std::vector<PictureItem> items;
  for (const std::string& argument : pictures) {
    const fs::path path(argument);
    if (IsFolder(path)) {
      std::vector<PictureItem> found = FolderItems(path, argument);
      items.insert(items.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
      continue;
    }
    std::optional<PictureItem> item;
    if (IsRegularFile(path)) {
      item = PictureItem{path, std::nullopt, argument};
    } else if (std::optional<PictureItem> framed = SplitFrameSuffix(argument);
               framed && IsRegularFile(framed->file)) {
      item = std::move(framed);
    } else {
      throw UsageError("'" + argument + "': no such file or folder");
    }
    if (!IsPictureFile(item->file)) {
      if (options.warning) options.warning("skipped '" + argument + "': not a picture file name");
      continue;
    }
    items.push_back(std::move(*item));
  }
  return items;
}

// Sorted as the window sorts added names, by the rank SortFileList gives each path; a
// stable sort keeps repeated names in argument order.
void SortItems(std::vector<PictureItem>& items) {
  std::vector<fs::path> names;
  for (const PictureItem& item : items) names.push_back(item.file);
  SortFileList(names);
  std::map<fs::path, std::size_t> rank;
  for (std::size_t i = 0; i < names.size(); ++i) rank.emplace(names[i], i);
  std::stable_sort(items.begin(), items.end(), [&rank](const PictureItem& a, const PictureItem& b) {
    return rank.at(a.file) < rank.at(b.file);
  });
}

}  // namespace

std::vector<ImageEntry> BuildPictureList(const std::vector<std::string>& pictures,
                                         const PictureListOptions& options) {
  std::vector<PictureItem> items = CollectItems(pictures, options);
  if (!options.keep_order) SortItems(items);

  std::vector<ImageEntry> entries;
  for (const PictureItem& item : items) {
    // A file whose frames cannot be counted still gets its entry: the conversion then
    // warns about it once and leaves its cell empty (or fails in strict mode).
    const int counted = FrameCount(item.file);
    if (item.frame) {
      if (counted > 0 && *item.frame >= counted) {
        throw UsageError("'" + item.argument + "': the file has " + std::to_string(counted) +
                         (counted == 1 ? " frame" : " frames") + ", numbered from 0");
      }
      entries.push_back({item.file, *item.frame, options.rotate, 0, 0});
      continue;
    }
    for (int frame = 0; frame < std::max(counted, 1); ++frame) {
      entries.push_back({item.file, frame, options.rotate, 0, 0});
    }
  }
  return entries;
}

}  // namespace velliro
