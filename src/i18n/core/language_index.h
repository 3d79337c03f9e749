// The languages a Languages folder offers: the names listed in its Lug.idx.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velliro {

// The lines of Lug.idx, each trimmed of blanks and control characters, empty lines left
// out. A missing file gives no names.
std::vector<std::string> ReadLanguageIndex(const std::filesystem::path& folder);

// Whether "PM_" + name makes a component name: ASCII letters, digits and underscores.
bool IsValidLanguageName(std::string_view name);

// The languages that get a menu item, in Lug.idx order: the name has its ".isl" file in
// the folder, makes a valid component name, and "PM_" + name differs without regard to
// case from every name of taken (the window's other components) and from the languages
// before it. Lines that fail are skipped so the rest of the menu stays usable.
std::vector<std::string> ListLanguages(const std::filesystem::path& folder,
                                       const std::vector<std::string>& taken);

// The Languages folder beside the executable, else the installed one under
// ../share/velliro; the first when neither exists.
std::filesystem::path FindLanguagesFolder(const std::filesystem::path& app_dir);

}  // namespace velliro
