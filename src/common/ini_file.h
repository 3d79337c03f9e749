// A small INI reader with the rules of the Windows profile functions: sections in
// square brackets, key=value lines, names matched without regard to ASCII case, blanks
// around key and value dropped, one pair of enclosing quotes removed. UTF-8, BOM allowed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velliro {

class IniFile {
 public:
  using Entry = std::pair<std::string, std::string>;

  // A missing or unreadable file reads as an empty one.
  static IniFile Load(const std::filesystem::path& file);
  static IniFile Parse(std::string_view text);

  // The first value of key among the sections of that name.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Every entry of a section in file order (empty when the section is missing).
  std::vector<Entry> Entries(std::string_view section) const;
  bool HasSection(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(std::string_view section) const;

  std::vector<Section> sections_;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace velliro
