// Texts and dates of the document information dictionary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velliro {

// The string bytes for an information text given in UTF-8: printable ASCII stays as it
// is; anything else becomes FE FF and UTF-16BE so viewers show it right. Invalid UTF-8
// sequences become U+FFFD.
std::string InfoTextBytes(const std::string& utf8);

// Date-time values count days since 1899-12-30 00:00, the fraction being the time of day.
// "D:yyyymmddhhmmss", no time zone.
std::string FormatPDFDate(double date_time);
double LocalNowDateTime();
double UnixTimeToDateTime(std::int64_t seconds);

// SOURCE_DATE_EPOCH as seconds, when it is set to a number.
std::optional<std::int64_t> SourceDateEpoch();

}  // namespace velliro
