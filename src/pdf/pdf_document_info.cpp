/*
 * Turns document information texts and dates into the bytes of PDF strings. Texts stay as they are
 * when printable ASCII, otherwise they are re-coded from UTF-8 into UTF-16BE behind FE FF. Dates
 * are day counts since 1899-12-30; they are converted to and from civil dates through a day count
 * since 1970-01-01, by era arithmetic on 400-year blocks. SourceDateEpoch reads the environment
 * for reproducible output.
 */
#include "pdf/pdf_document_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/number_format.h"

namespace velliro {
namespace {

// Bytes of 0x80 and above fail one of the two tests whether char is signed or not.
bool IsPrintableAscii(const std::string& text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Next code point of UTF-8 text at i; U+FFFD for a broken sequence (one byte consumed).
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
  // Only the lead byte is consumed until the sequence proves valid, so a broken sequence costs one
  // byte and decoding resumes at the next.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t code;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, smallest = 0x10000;
  } else {
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text is also one U+FFFD.
  if (i + static_cast<std::size_t>(extra) > text.size()) return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, values past U+10FFFF and surrogate code points are rejected.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
  i += static_cast<std::size_t>(extra);
  return code;
}

// One 16-bit unit, high byte first; each char keeps the low eight bits.
void AppendUnit(std::string& out, char32_t unit) {
  out += static_cast<char>(unit >> 8);
  out += static_cast<char>(unit & 0xFF);
}

void AppendDigits(std::string& out, std::int64_t value, std::size_t width) {
  const std::string digits = FormatInteger(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
  // Shifts the count so day 0 is 0000-03-01, putting each leap day at the end of a counted year;
  // an era is 400 years, 146097 days.
  days += 719468;
  // Rounds the era toward minus infinity, so days before the shifted origin land in a negative era
  // with a non-negative day of era.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March as 0; the next line maps them back to 1 to 12, and January and
  // February, counted at the end, belong to the following year.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// Days from 1970-01-01 to the given civil date.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as months of the previous year, the inverse of the shift in
  // CivilFromDays.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy =
      static_cast<unsigned>((153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kDateTimeEpochDays = 25569;  // 1899-12-30 to 1970-01-01

}  // namespace

std::string InfoTextBytes(const std::string& utf8) {
  // Printable ASCII is returned unchanged, with no byte order mark.
  if (IsPrintableAscii(utf8)) return utf8;
  std::string bytes = "\xFE\xFF";
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, i);
    if (code < 0x10000) {
      AppendUnit(bytes, code);
    } else {
      // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      AppendUnit(bytes, 0xD800 + ((code - 0x10000) >> 10));
      AppendUnit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

std::string FormatPDFDate(double date_time) {
  // Whole milliseconds first, as the time of day is kept in a fraction of a day.
  const auto ms = static_cast<std::int64_t>(std::llround(date_time * 86400000.0));
  std::int64_t days = ms / 86400000;
  std::int64_t ms_of_day = ms % 86400000;
  // The remainder of a negative count is negative; moving one day back keeps the time of day in
  // range.
  if (ms_of_day < 0) {
    ms_of_day += 86400000;
    --days;
  }
  std::int64_t year;
  int month, day;
  // A fraction of 0.5 gives 43200000 ms, so 12:00:00; the whole days are shifted to the 1970
  // origin first.
  CivilFromDays(days - kDateTimeEpochDays, year, month, day);
  const std::int64_t seconds = ms_of_day / 1000;
  std::string text = "D:";
  AppendDigits(text, year, 4);
  AppendDigits(text, month, 2);
  AppendDigits(text, day, 2);
  AppendDigits(text, seconds / 3600, 2);
  AppendDigits(text, seconds / 60 % 60, 2);
  AppendDigits(text, seconds % 60, 2);
  return text;
}

double LocalNowDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second 60 is held at 59, so the value stays inside its minute.
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
  return static_cast<double>(days + kDateTimeEpochDays) + seconds / 86400.0;
}

double UnixTimeToDateTime(std::int64_t seconds) {
  // Floors the division for negative times, so the rest is always 0 to 86399: -1 gives days -1 and
  // rest 86399.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const std::int64_t rest = seconds - days * 86400;
  return static_cast<double>(days + kDateTimeEpochDays) + static_cast<double>(rest) / 86400.0;
}

std::optional<std::int64_t> SourceDateEpoch() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr) return std::nullopt;
  std::int64_t seconds = 0;
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, seconds);
  // Empty text, trailing characters, non-numbers and values outside 64 bits all count as unset.
  if (result.ec != std::errc() || result.ptr != end || result.ptr == text) return std::nullopt;
  return seconds;
}

}  // namespace velliro
