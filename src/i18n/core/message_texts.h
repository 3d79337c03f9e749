// The texts of message boxes, status lines, dialog titles and the two special paper
// items. They hold their built-in (Chinese) defaults until a language file is applied.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace velliro {

struct MessageDefault {
  std::string_view key;
  std::string_view text;
};

// The keys in the order LoadMessages reads them.
extern const std::array<MessageDefault, 18> kMessageDefaults;

class MessageTexts {
 public:
  MessageTexts();

  // The text of a key; an unknown key gives an empty text.
  const std::string& Text(std::string_view key) const;
  void SetText(std::string_view key, std::string text);

  // Every key from the section "Messages" of a language file; a key the section
  // lacks (or a missing file) gets its default, a key present but empty stays empty.
  void LoadMessages(const std::filesystem::path& fileName);

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace velliro
