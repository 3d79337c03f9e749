#include "imaging/format_names.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "imaging/format_table.h"

namespace velliro {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> PictureMimeTypes() {
  std::vector<std::string> types;
  for (const PictureFormat& format : PictureFormatTable) {
    for (std::string& type : Words(format.mime_types)) {
      if (std::find(types.begin(), types.end(), type) == types.end()) {
        types.push_back(std::move(type));
      }
    }
  }
  return types;
}

std::string FormatTableText() {
  std::size_t width = 0;
  for (const PictureFormat& format : PictureFormatTable) {
    width = std::max(width, std::string_view(format.name).size());
  }
  std::string text;
  for (const PictureFormat& format : PictureFormatTable) {
    const std::string_view name = format.name;
    text += name;
    text.append(width + 2 - name.size(), ' ');
    text += format.extensions;
    text += '\n';
  }
  return text;
}

}  // namespace velliro
