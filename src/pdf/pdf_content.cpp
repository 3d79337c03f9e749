/*
 * Builds the text of page content operators: each function returns one fragment, starting with a
 * line feed, that callers join and append to a page's content stream. Numbers go through
 * AppendTwoDecimals followed by a space, and colours are split from 0x00BBGGRR into three
 * fractions of 255 before the operator.
 */
#include "pdf/pdf_content.h"

#include <cmath>
#include <numbers>

#include "common/number_format.h"
#include "pdf/pdf_object.h"

namespace velliro {
namespace {

std::string Reals(std::initializer_list<double> values) {
  std::string text;
  for (const double value : values) {
    AppendTwoDecimals(text, value);
    text += ' ';
  }
  return text;
}

// The lowest byte is red: 0x0000FF gives red 1, green 0, blue 0.
std::string Colour(std::uint32_t colour, const char* op) {
  const double red = (colour & 0xFF) / 255.0;
  const double green = ((colour >> 8) & 0xFF) / 255.0;
  const double blue = ((colour >> 16) & 0xFF) / 255.0;
  return "\n" + Reals({red, green, blue}) + op;
}

}  // namespace

std::string OpSave() { return "\nq"; }
std::string OpRestore() { return "\nQ"; }

std::string OpTranslate(double tx, double ty) { return "\n1. 0. 0. 1. " + Reals({tx, ty}) + "cm"; }

// Writes the rotation matrix cos, sin, -sin, cos; 90 degrees gives about 0, 1, -1, 0. An angle of
// exactly 0 writes no cm at all.
std::string OpRotate(double angle) {
  if (angle == 0) return {};
  const double a = angle * std::numbers::pi / 180;
  return "\n" + Reals({std::cos(a), std::sin(a), -std::sin(a), std::cos(a)}) + "0 0 cm";
}

std::string OpScale(double sx, double sy) {
  std::string text = "\n";
  AppendTwoDecimals(text, sx);
  text += " 0. 0. ";
  AppendTwoDecimals(text, sy);
  return text + " 0. 0. cm";
}

std::string OpFillAlpha(const std::string& state_name) { return "\n/" + state_name + " gs"; }
std::string OpStrokeAlpha(const std::string& state_name) { return "\n/" + state_name + " gs"; }
std::string OpDrawXObject(const std::string& name) { return "\n/" + name + " Do"; }
std::string OpFillColor(std::uint32_t colour) { return Colour(colour, "rg"); }
std::string OpStrokeColor(std::uint32_t colour) { return Colour(colour, "RG"); }
std::string OpLineWidth(double width) { return "\n" + Reals({width}) + "w"; }

// The font resource name is F followed by the index, so index 3 gives /F3. No Td is written, so
// the line starts at the origin of whatever matrix the caller set up before.
std::string OpText(int font_index, double font_size, int render_mode, const std::string& text) {
  std::string fragment = "\nBT\n/F";
  AppendInteger(fragment, font_index);
  fragment += ' ';
  AppendTwoDecimals(fragment, font_size);
  fragment += " Tf\n";
  AppendInteger(fragment, render_mode);
  fragment += " Tr\n(" + EscapePDFString(text) + ") Tj\nET";
  return fragment;
}

}  // namespace velliro
