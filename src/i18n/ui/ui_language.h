// The language in use and the folder its file comes from.
#pragma once

#include <filesystem>
#include <string>

#include "i18n/core/language_file.h"

namespace velliro {

struct UiLanguage {
  std::string name;              // as in Lug.idx, e.g. "English" or "Chinese"
  std::filesystem::path folder;  // the Languages folder

  std::filesystem::path File() const { return LanguageFilePath(folder, name); }
  // The built-in window texts are Chinese, and Chinese captions are drawn without bold.
  bool IsChinese() const { return name == "Chinese"; }
};

}  // namespace velliro
