/*
 * Turns the text value of each command-line option into a checked setting. Every parser reads the
 * whole value and either returns it or calls Refuse, which throws a UsageError of the form
 * "option: 'value' why". ReadDigits accepts only plain digits, ReadPair splits "AxB" into two of
 * them, and Lower folds ASCII letters only, independent of locale. The paper and compression
 * parsers index the shared PaperSizeTable and CompressionTable. Because Refuse never returns, the
 * name-lookup parsers need no return after it.
 */
#include "cli/cli_option_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"

namespace velliro {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    // Only A to Z change, so bytes above 0x7F (UTF-8 text) stay as they are and the length never
    // changes.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

[[noreturn]] void Refuse(std::string_view option, std::string_view value, std::string_view why) {
  // For example, value 11 for a margin gives "<option>: '11' is out of range (0 to 10 cm)".
  throw UsageError(std::string(option) + ": '" + std::string(value) + "' " + std::string(why));
}

// Whole text as a decimal integer without sign or blanks.
bool ReadDigits(std::string_view text, long long& value) {
  // The leading-digit check rejects the sign, space and empty text that from_chars would otherwise
  // treat differently. A number too big for long long fails through the error code.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text: "12a" stops at 'a' and fails.
  return error == std::errc() && end == text.data() + text.size();
}

// Two decimal integers joined by "x" or "X", as in 800x600 or 2x3.
bool ReadPair(std::string_view text, long long& first, long long& second) {
  // Lower keeps the length, so the index found also fits the original text. The first x splits the
  // text: "2x3" gives 2 and 3, while "2xx3" leaves "x3" and fails.
  const std::size_t x = Lower(text).find('x');
  return x != std::string_view::npos && ReadDigits(text.substr(0, x), first) &&
         ReadDigits(text.substr(x + 1), second);
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int follow = 0;
    char32_t code = 0;
    char32_t min = 0;
    // Bytes below 0x80 are single ASCII characters.
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lead byte's high bits give the sequence length, and min is the smallest code point that
    // length may encode.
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
    // The sequence needs bytes i+1 through i+follow, so it must have i+follow < size; a sequence
    // cut off at the end fails.
    if (i + static_cast<std::size_t>(follow) >= text.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. C3 A9 gives 0x03<<6 | 0x29 = 0xE9, which is at least
      // 0x80 and so accepted.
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
  // With percent, one trailing '%' is allowed: "50%" reads as 50, and "%" alone leaves empty
  // digits and is refused.
  if (percent && !digits.empty() && digits.back() == '%') digits.remove_suffix(1);
  long long number = 0;
  // A sign is not a digit, so "-1" is refused as not a whole number, not as out of range.
  if (!ReadDigits(digits, number)) Refuse(option, value, "is not a whole number");
  if (number < min || number > max) {
    Refuse(option, value,
           "is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  }
  // The range check above makes this narrowing exact.
  return static_cast<int>(number);
}

double ParseMarginValue(std::string_view option, std::string_view value) {
  // Read as tenths so that 0.1 steps are exact and the locale plays no part.
  const std::size_t point = value.find('.');
  std::string_view whole = value.substr(0, point);
  // With no point the whole value is the whole part, so "2" gives 20 tenths.
  std::string_view fraction = point == std::string_view::npos ? "" : value.substr(point + 1);
  long long units = 0;
  long long tenths = 0;
  const bool whole_ok = ReadDigits(whole, units);
  const bool fraction_ok =
      point == std::string_view::npos || (fraction.size() == 1 && ReadDigits(fraction, tenths));
  if (!whole_ok || !fraction_ok) {
    Refuse(option, value, "is not a length in centimetres with at most one decimal (e.g. 1.5)");
  }
  // "1.5" gives 1*10+5 = 15 tenths, which returns 1.5. "10.0" is 100 and allowed, while "10.1" is
  // 101 and refused.
  const long long total = units * 10 + tenths;
  if (total > 100) Refuse(option, value, "is out of range (0 to 10 cm)");
  return static_cast<double>(total) / 10.0;
}

int ParsePaperValue(std::string_view option, std::string_view value) {
  const std::string wanted = Lower(value);
  for (std::size_t i = 0; i < PaperSizeTable.size(); ++i) {
    const std::string name = Lower(PaperSizeTable[i].name);
    // A table name starting with "us " also matches without that prefix, so "us x" can be given as
    // "x". Matching ignores ASCII case.
    const std::string short_name = name.rfind("us ", 0) == 0 ? name.substr(3) : name;
    // The returned value is the row index in PaperSizeTable.
    if (wanted == name || wanted == short_name) return static_cast<int>(i);
  }
  Refuse(option, value,
         "is not a paper (A0..A6, B5, Letter, Legal, Ledger, Tabloid)");
}

PageSize ParseCustomSizeValue(std::string_view option, std::string_view value) {
  long long width = 0;
  long long height = 0;
  if (!ReadPair(value, width, height)) {
    Refuse(option, value, "is not a size WxH in points (e.g. 800x600)");
  }
  // Both sides are checked, so 0x600 and 800x10001 are refused.
  if (width < 1 || width > 10000 || height < 1 || height > 10000) {
    Refuse(option, value, "is out of range (1 to 10000 points on each side)");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

int ParsePositionValue(std::string_view option, std::string_view value) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "top-left", "top",         "top-right", "left",         "center",
      "right",    "bottom-left", "bottom",    "bottom-right",
  };
  const std::string wanted = Lower(value);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // A name returns its place in kNames, from 0 (top-left) to 8 (bottom-right).
    if (wanted == kNames[i]) return static_cast<int>(i);
  }
  long long index = 0;
  // The raw value is read as digits, so leading zeros pass: "04" gives 4, while "09" is 9 and
  // refused.
  if (ReadDigits(value, index) && index <= 8) return static_cast<int>(index);
  Refuse(option, value,
         "is not a position (0..8, or top-left, top, top-right, left, center, right, "
         "bottom-left, bottom, bottom-right)");
}

Tiling ParseTilingValue(std::string_view option, std::string_view value) {
  long long rows = 0;
  long long columns = 0;
  if (!ReadPair(value, rows, columns)) {
    Refuse(option, value, "is not a tiling RxC (e.g. 2x3)");
  }
  if (rows < 1 || rows > 4 || columns < 1 || columns > 4) {
    Refuse(option, value, "is out of range (1 to 4 rows and columns)");
  }
  // The first number is rows and the second columns: "2x3" gives 2 rows of 3.
  return {static_cast<int>(rows), static_cast<int>(columns)};
}

std::uint8_t ParseCompressionValue(std::string_view option, std::string_view value) {
  // In CompressionTable order: the index is the code.
  static constexpr std::array<std::string_view, 7> kNames = {"none", "rle", "g4",   "g3",
                                                             "jpeg", "lzw", "flate"};
  // The assert keeps the name list and the table the same length, so every index is valid.
  static_assert(kNames.size() == CompressionTable.size());
  const std::string wanted = Lower(value);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The code is read from the table row, not taken from i itself.
    if (wanted == kNames[i]) return CompressionTable[i].code;
  }
  Refuse(option, value, "is not a compression (none, rle, g4, g3, jpeg, lzw, flate)");
}

int ParseRotationValue(std::string_view option, std::string_view value) {
  // Only these exact texts are accepted, so "090" or "-90" is refused. The value is always one of
  // 90, 180 or 270.
  if (value == "90" || value == "180" || value == "270") return std::stoi(std::string(value));
  Refuse(option, value, "is not a rotation (90, 180 or 270 degrees counter-clockwise)");
}

std::string ParseTextValue(std::string_view option, std::string_view value) {
  // The bytes are returned unchanged once they pass the UTF-8 check; nothing is normalised or
  // trimmed.
  if (!IsValidUtf8(value)) Refuse(option, value, "is not valid UTF-8 text");
  return std::string(value);
}

}  // namespace velliro
