/*
 * Turns INI text into an ordered list of sections, each holding its key/value pairs in file order,
 * and answers lookups over that list. Load reads the whole file as raw bytes and hands them to
 * Parse. Value, Entries and HasSection then walk the sections, comparing names with
 * EqualsIgnoringCase. A section name that appears more than once gives several Section records:
 * Value and Entries treat them as one, while Find stops at the first.
 */
#include "common/ini_file.h"

#include <fstream>
#include <iterator>

#include "common/trim_blanks.h"

namespace velliro {
namespace {

std::string_view Unquote(std::string_view s) {
  // Quotes come off only when both ends hold the same quote character: "x" and 'x' lose them, "x'
  // keeps both.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

IniFile IniFile::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text);
}

IniFile IniFile::Parse(std::string_view text) {
  // A UTF-8 byte-order mark counts only at the very start of the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  IniFile ini;
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Splitting on '\n' alone is enough for CRLF files, since TrimBlanks drops the '\r' along with
    // every other byte up to space.
    std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // Without a closing ']' the rest of the line is the name, so "[Main" opens the section Main.
      const std::string_view name = TrimBlanks(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      ini.sections_.push_back({std::string(name), {}});
      // current stays valid: sections_ grows only on the line above, and current is reset to the
      // new back element right after it.
      current = &ini.sections_.back();
      continue;
    }
    // Only the first '=' splits, so "A=b=c" gives key A and value b=c. Key/value lines before the
    // first section header are dropped.
    const std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    current->entries.emplace_back(std::string(TrimBlanks(line.substr(0, eq))),
                                  std::string(Unquote(TrimBlanks(line.substr(eq + 1)))));
  }
  return ini;
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  for (const Section& s : sections_) {
    if (EqualsIgnoringCase(s.name, section)) return &s;
  }
  return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  // Later sections of the same name still count, as the profile functions merge them.
  for (const Section& s : sections_) {
    if (!EqualsIgnoringCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (EqualsIgnoringCase(e.first, key)) return e.second;
    }
  }
  return std::nullopt;
}

std::vector<IniFile::Entry> IniFile::Entries(std::string_view section) const {
  std::vector<Entry> all;
  for (const Section& s : sections_) {
    if (EqualsIgnoringCase(s.name, section))
      all.insert(all.end(), s.entries.begin(), s.entries.end());
  }
  return all;
}

bool IniFile::HasSection(std::string_view section) const { return Find(section) != nullptr; }

}  // namespace velliro
