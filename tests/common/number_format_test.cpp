/*
 * Checks FormatInteger and FormatTwoDecimals, which print plain digits with a point and no
 * grouping. Two-decimal values round to the nearest hundredth, and a result that rounds to zero
 * gets no minus sign. The last test switches both the C++ global locale and the C locale to
 * decimal-comma forms, then restores both so later tests see the previous ones.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

namespace velliro {
namespace {

// The int64 minimum is included because its magnitude is one above the maximum, so negating it
// first would overflow.
TEST(NumberFormat, IntegerForm) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {595, "595"},
      {-1, "-1"},
      {1234567, "1234567"},  // no grouping
      {9999999999, "9999999999"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatInteger(c.value), c.text) << c.text;
}

TEST(NumberFormat, TwoDecimalForm) {
  const struct {
    double value;
    const char* text;
    const char* why;
  } cases[] = {
      {1, "1.00", "whole number"},
      {297.5, "297.50", "one decimal"},
      {128.0 / 255, "0.50", "rounds to the nearest hundredth"},
      {1.0 / 3, "0.33", "rounds down"},
      {2.0 / 3, "0.67", "rounds up"},
      {-0.25, "-0.25", "negative"},
      {0.999, "1.00", "carry into the units"},
      {-0.001, "0.00", "no minus sign on a value that rounds to zero"},
      {-0.0, "0.00", "negative zero"},
      {1234567.891, "1234567.89", "no grouping"},
      {6.123233995736766e-17, "0.00", "cos 90 degrees"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTwoDecimals(c.value), c.text) << c.why;
}

// A facet with a comma decimal point, a dot thousands separator and groups of three. Formatting
// that followed the global locale would show these instead of the plain form.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberFormat, IgnoresTheUserLocale) {
  // A C++ global locale with a decimal comma and grouping, and a C locale with one when
  // the machine has it installed.
  const std::locale saved_global =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  // Copied into a string, because the text returned by setlocale may be overwritten by the later
  // calls.
  const std::string saved_c = std::setlocale(LC_ALL, nullptr);
  // If neither German nor French is installed, only the C++ locale is changed.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "fr_FR.UTF-8");
  EXPECT_EQ(FormatTwoDecimals(1234.5), "1234.50");
  EXPECT_EQ(FormatInteger(1234567), "1234567");
  std::setlocale(LC_ALL, saved_c.c_str());
  std::locale::global(saved_global);
}

}  // namespace
}  // namespace velliro
