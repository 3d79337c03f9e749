/*
 * Lists a folder's picture files and sorts path lists without regard to case. ScanFolder filters
 * one folder level through IsPictureFile and ends quietly at the first directory error.
 * SortFileList pairs each path with a key from CaseFolder, which decodes UTF-8 itself and lowers
 * each code point. It sorts by that key and then by exact bytes, and moves the paths back in the
 * new order.
 */
#include "imaging/scan_folder.h"

#include <algorithm>
#include <cwctype>
#include <locale>
#include <string>
#include <system_error>
#include <utility>

#include "imaging/format_table.h"

namespace velliro {
namespace {

// Lower-cases every letter the C.UTF-8 locale knows; falls back to ASCII letters where
// that locale is missing.
class CaseFolder {
 public:
  CaseFolder() {
    // Constructing a named locale throws when the system lacks it; facet_ then stays null and only
    // ASCII letters are lowered.
    try {
      locale_ = std::locale("C.UTF-8");
      facet_ = &std::use_facet<std::ctype<wchar_t>>(locale_);
    } catch (const std::exception&) {
      facet_ = nullptr;
    }
  }

  std::u32string Fold(const std::string& utf8) const {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t c = Decode(utf8, i);
      if (c < 0x80) {
        // ASCII letters are lowered without the facet, so A–Z fold even without the locale.
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
      } else if (facet_) {
        c = static_cast<char32_t>(facet_->tolower(static_cast<wchar_t>(c)));
      }
      out.push_back(c);
    }
    return out;
  }

 private:
  // One code point; a byte that starts no valid sequence stands for itself.
  static char32_t Decode(const std::string& s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const int extra = b0 >= 0xF0 && b0 < 0xF8   ? 3
                      : b0 >= 0xE0 && b0 < 0xF0 ? 2
                      : b0 >= 0xC0 && b0 < 0xE0 ? 1
                                                : 0;
    // A lead byte without enough bytes after it is taken by itself.
    if (extra == 0 || i + extra >= s.size()) {
      ++i;
      return b0;
    }
    // The payload mask of the lead byte is 0x1F, 0x0F or 0x07 for 2-, 3- or 4-byte sequences. For
    // example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      // A byte that is not 10xxxxxx ends the sequence; only the lead byte is consumed.
      if ((b & 0xC0) != 0x80) {
        ++i;
        return b0;
      }
      c = (c << 6) | (b & 0x3F);
    }
    i += 1 + extra;
    return c;
  }

  std::locale locale_;
  const std::ctype<wchar_t>* facet_ = nullptr;
};

}  // namespace

std::vector<std::filesystem::path> ScanFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  if (folder.empty()) return names;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  // An error at any step ends the listing but keeps the entries already found.
  for (; !error && it != end; it.increment(error)) {
    const std::filesystem::path name = it->path().filename();
    if (IsPictureFile(name)) names.push_back(folder / name);
  }
  return names;
}

void SortFileList(std::vector<std::filesystem::path>& names) {
  // Built once on first use; later calls share it read-only.
  static const CaseFolder folder;
  std::vector<std::pair<std::u32string, std::filesystem::path>> keyed;
  keyed.reserve(names.size());
  for (auto& name : names) keyed.emplace_back(folder.Fold(name.string()), std::move(name));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // Equal folded keys fall back to the native string, so the order is total and repeatable.
    if (a.first != b.first) return a.first < b.first;
    return a.second.native() < b.second.native();
  });
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

}  // namespace velliro
