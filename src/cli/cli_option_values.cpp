#include "cli/cli_option_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"
#include "layout/core/setting_ranges.h"

namespace velliro {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

[[noreturn]] void Refuse(std::string_view option, std::string_view value, std::string_view why) {
  throw UsageError(std::string(option) + ": '" + std::string(value) + "' " + std::string(why));
}

// Whole text as a decimal integer without sign or blanks.
bool ReadDigits(std::string_view text, long long& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Two decimal integers joined by "x" or "X", as in 800x600 or 2x3.
bool ReadPair(std::string_view text, long long& first, long long& second) {
  const std::size_t x = Lower(text).find('x');
  return x != std::string_view::npos && ReadDigits(text.substr(0, x), first) &&
         ReadDigits(text.substr(x + 1), second);
}

// A paper's name on the command line: the table's name without "US ".
std::string ShortPaperName(std::string_view name) {
  return std::string(name.rfind("US ", 0) == 0 ? name.substr(3) : name);
}

// "A3" gives "A" and 3; a name without a trailing number gives -1.
std::pair<std::string, int> SeriesOf(const std::string& name) {
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == name.size() || digits == 0) return {name, -1};
  return {name.substr(0, digits), std::stoi(name.substr(digits))};
}

// In PositionList order.
constexpr auto kPositionNames =
    std::to_array<std::string_view>({"top-left", "top", "top-right", "left", "center", "right",
                                     "bottom-left", "bottom", "bottom-right"});
static_assert(kPositionNames.size() == PositionList.size());

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int follow = 0;
    char32_t code = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      follow = 1;
      code = lead & 0x1F;
      min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      follow = 2;
      code = lead & 0x0F;
      min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      follow = 3;
      code = lead & 0x07;
      min = 0x10000;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(follow) >= text.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(follow) + 1;
  }
  return true;
}

}  // namespace

int ParseIntegerValue(std::string_view option, std::string_view value, int min, int max,
                      bool percent) {
  std::string_view digits = value;
  if (percent && !digits.empty() && digits.back() == '%') digits.remove_suffix(1);
  long long number = 0;
  if (!ReadDigits(digits, number)) Refuse(option, value, "is not a whole number");
  if (number < min || number > max) {
    Refuse(option, value,
           "is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  }
  return static_cast<int>(number);
}

double ParseMarginValue(std::string_view option, std::string_view value) {
  const SettingRange<double>& range = settings_range::kMargin;
  // Read as tenths so that 0.1 steps are exact and the locale plays no part.
  const std::size_t point = value.find('.');
  std::string_view whole = value.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : value.substr(point + 1);
  long long units = 0;
  long long tenths = 0;
  const bool whole_ok = ReadDigits(whole, units);
  const bool fraction_ok =
      point == std::string_view::npos || (fraction.size() == 1 && ReadDigits(fraction, tenths));
  if (!whole_ok || !fraction_ok) {
    Refuse(option, value, "is not a length in centimetres with at most one decimal (e.g. 1.5)");
  }
  const long long total = units * 10 + tenths;
  if (total < std::lround(range.min * 10) || total > std::lround(range.max * 10)) {
    Refuse(option, value,
           "is out of range (" + CentimetreText(range.min) + " to " + CentimetreText(range.max) +
               " cm)");
  }
  return static_cast<double>(total) / 10.0;
}

int ParsePaperValue(std::string_view option, std::string_view value) {
  const std::string wanted = Lower(value);
  for (std::size_t i = 0; i < PaperSizeTable.size(); ++i) {
    const std::string name = Lower(PaperSizeTable[i].name);
    if (wanted == name || wanted == Lower(ShortPaperName(PaperSizeTable[i].name))) {
      return static_cast<int>(i);
    }
  }
  Refuse(option, value, "is not a paper (" + PaperNamesText() + ")");
}

PageSize ParseCustomSizeValue(std::string_view option, std::string_view value) {
  const SettingRange<int>& w = settings_range::kPageWidth;
  const SettingRange<int>& h = settings_range::kPageHeight;
  static_assert(settings_range::kPageWidth.min == settings_range::kPageHeight.min &&
                    settings_range::kPageWidth.max == settings_range::kPageHeight.max,
                "the message names one range for both sides");
  long long width = 0;
  long long height = 0;
  if (!ReadPair(value, width, height)) {
    Refuse(option, value, "is not a size WxH in points (e.g. 800x600)");
  }
  if (width < w.min || width > w.max || height < h.min || height > h.max) {
    Refuse(option, value,
           "is out of range (" + std::to_string(w.min) + " to " + std::to_string(w.max) +
               " points on each side)");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

int ParsePositionValue(std::string_view option, std::string_view value) {
  const std::string wanted = Lower(value);
  for (std::size_t i = 0; i < kPositionNames.size(); ++i) {
    if (wanted == kPositionNames[i]) return static_cast<int>(i);
  }
  long long index = 0;
  if (ReadDigits(value, index) && index >= settings_range::kPosition.min &&
      index <= settings_range::kPosition.max) {
    return static_cast<int>(index);
  }
  std::string names;
  for (std::string_view name : kPositionNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  Refuse(option, value,
         "is not a position (" + std::to_string(settings_range::kPosition.min) + ".." +
             std::to_string(settings_range::kPosition.max) + ", or " + names + ")");
}

Tiling ParseTilingValue(std::string_view option, std::string_view value) {
  constexpr int kMost = LargestBuiltInTiling();
  long long rows = 0;
  long long columns = 0;
  if (!ReadPair(value, rows, columns)) {
    Refuse(option, value, "is not a tiling RxC (e.g. 2x3)");
  }
  if (rows < 1 || rows > kMost || columns < 1 || columns > kMost) {
    Refuse(option, value, "is out of range (1 to " + std::to_string(kMost) + " rows and columns)");
  }
  return {static_cast<int>(rows), static_cast<int>(columns)};
}

Compression ParseCompressionValue(std::string_view option, std::string_view value) {
  const std::string wanted = Lower(value);
  for (const CompressionChoice& choice : CompressionTable) {
    if (wanted == choice.cli_name) return choice.code;
  }
  Refuse(option, value, "is not a compression (" + CompressionNamesText(", ") + ")");
}

std::string PaperNamesText() {
  std::string text;
  const std::size_t count = PaperSizeTable.size();
  for (std::size_t i = 0; i < count;) {
    // A run of numbered papers of one series, such as A0 to A6, is shown as "A0..A6".
    const std::string first = ShortPaperName(PaperSizeTable[i].name);
    const auto [series, number] = SeriesOf(first);
    std::size_t end = i + 1;
    while (number >= 0 && end < count &&
           SeriesOf(ShortPaperName(PaperSizeTable[end].name)) ==
               std::pair(series, number + static_cast<int>(end - i))) {
      ++end;
    }
    if (!text.empty()) text += ", ";
    if (end - i >= 3) {
      text += first + ".." + ShortPaperName(PaperSizeTable[end - 1].name);
    } else {
      for (std::size_t k = i; k < end; ++k) {
        text += (k == i ? "" : ", ") + ShortPaperName(PaperSizeTable[k].name);
      }
    }
    i = end;
  }
  return text;
}

std::string CompressionNamesText(std::string_view last_join) {
  std::string text;
  for (std::size_t i = 0; i < CompressionTable.size(); ++i) {
    if (i > 0) text += i + 1 == CompressionTable.size() ? std::string(last_join) : ", ";
    text += CompressionTable[i].cli_name;
  }
  return text;
}

std::string PositionName(int index) {
  return std::string(kPositionNames.at(static_cast<std::size_t>(index)));
}

std::string CentimetreText(double cm) {
  const long tenths = std::lround(cm * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

int ParseRotationValue(std::string_view option, std::string_view value) {
  if (value == "90" || value == "180" || value == "270") return std::stoi(std::string(value));
  Refuse(option, value, "is not a rotation (90, 180 or 270 degrees counter-clockwise)");
}

std::string ParseTextValue(std::string_view option, std::string_view value) {
  if (!IsValidUtf8(value)) Refuse(option, value, "is not valid UTF-8 text");
  return std::string(value);
}

}  // namespace velliro
