/*
 * Turns a window's section of a language file into component, property and value entries, and
 * splits list values. ReadWindowSection loads the file through IniFile and runs each key through
 * ParsePropertyKey. SplitText cuts a value into pieces.
 */
#include "i18n/core/language_file.h"

#include "common/ini_file.h"
#include "common/trim_blanks.h"

namespace velliro {

PropertyKey ParsePropertyKey(std::string_view key) {
  const std::size_t dot = key.find('.');
  // "Caption" gives an empty component here. ".Caption" reaches the same result through the second
  // return, since the empty prefix trims to empty.
  if (dot == std::string_view::npos) return {std::string(), std::string(TrimBlanks(key))};
  return {std::string(TrimBlanks(key.substr(0, dot))),
          std::string(TrimBlanks(key.substr(dot + 1)))};
}

std::vector<LanguageEntry> ReadWindowSection(const std::filesystem::path& file,
                                             std::string_view window_name) {
  std::vector<LanguageEntry> entries;
  for (const IniFile::Entry& e : IniFile::Load(file).Entries(window_name)) {
    entries.push_back({ParsePropertyKey(e.first), e.second});
  }
  return entries;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    // An empty separator never splits: the whole text is one piece, or there are none when the
    // text is empty.
    if (!text.empty()) pieces.emplace_back(text);
    return pieces;
  }
  while (true) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  // "a||||b||" gives a, an empty piece, and b: the empty piece between separators stays, and the
  // one after the last separator is dropped.
  if (!text.empty()) pieces.emplace_back(text);
  return pieces;
}

std::filesystem::path LanguageFilePath(const std::filesystem::path& folder,
                                       const std::string& name) {
  return folder / (name + ".isl");
}

}  // namespace velliro
