// Reading the window sections of a language file (.isl): UTF-8 INI text, a BOM allowed,
// section and key names matched without regard to case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velliro {

// Where a key of a window section points. "Component.Property" names a component of the
// window; "Property" and ".Property" name the window itself (component empty). Only the
// first "." splits, so "LabelInfo.Font.Name" asks for a property "Font.Name" that no
// control has.
struct PropertyKey {
  std::string component;
  std::string property;
};
PropertyKey ParsePropertyKey(std::string_view key);

struct LanguageEntry {
  PropertyKey key;
  std::string value;  // trimmed, one pair of enclosing quotes removed
};

// The entries of the section named after the window, in file order. A missing file or
// section gives none.
std::vector<LanguageEntry> ReadWindowSection(const std::filesystem::path& file,
                                             std::string_view window_name);

// The pieces of text between separators. Empty pieces between separators stay; a last
// empty piece (a text ending in the separator, or an empty text) is dropped.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator = "||");

// folder / (name + ".isl").
std::filesystem::path LanguageFilePath(const std::filesystem::path& folder,
                                       const std::string& name);

}  // namespace velliro
