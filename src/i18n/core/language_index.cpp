/*
 * Decides which languages a folder offers and where that folder is. ReadLanguageIndex reads
 * Lug.idx line by line. ListLanguages filters those names against the file system and against
 * component names already in use. FindLanguagesFolder chooses between a folder beside the
 * executable and an installed one. IsFile and IsFolder pass an error_code, so a file-system error
 * reads as false instead of throwing.
 */
#include "i18n/core/language_index.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ini_file.h"
#include "common/trim_blanks.h"

namespace velliro {
namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::vector<std::string> ReadLanguageIndex(const std::filesystem::path& folder) {
  std::ifstream in(folder / "Lug.idx", std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string_view rest(text);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  std::vector<std::string> names;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Trimming also drops the '\r' of CRLF lines.
    const std::string_view line = TrimBlanks(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty()) names.emplace_back(line);
  }
  return names;
}

bool IsValidLanguageName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::vector<std::string> ListLanguages(const std::filesystem::path& folder,
                                       const std::vector<std::string>& taken) {
  // used grows with each accepted language, so "English" and a later "english" in Lug.idx clash
  // and only the first gets a menu item.
  std::vector<std::string> used = taken;
  std::vector<std::string> languages;
  for (const std::string& name : ReadLanguageIndex(folder)) {
    if (!IsValidLanguageName(name)) continue;
    // The name check above runs first, so only letters, digits and underscores reach this path.
    if (!IsFile(folder / (name + ".isl"))) continue;
    const std::string component = "PM_" + name;
    bool clash = false;
    for (const std::string& other : used) clash = clash || EqualsIgnoringCase(other, component);
    if (clash) continue;
    used.push_back(component);
    languages.push_back(name);
  }
  return languages;
}

std::filesystem::path FindLanguagesFolder(const std::filesystem::path& app_dir) {
  const std::filesystem::path beside = app_dir / "Languages";
  if (IsFolder(beside)) return beside;
  const std::filesystem::path installed = app_dir / ".." / "share" / "velliro" / "Languages";
  // Only the installed path is normalised, which removes the ".." step; the fallback is returned
  // exactly as built.
  if (IsFolder(installed)) return installed.lexically_normal();
  return beside;
}

}  // namespace velliro
