/*
 * Turns the object model into PDF syntax. Each object's Write builds its text and sends it through
 * WriteText, and containers call their children's Write in order, so one call on the outermost
 * object writes the whole tree. Arrays and dictionaries own their children through unique
 * pointers, so the references that Add and Insert return stay valid while the vector grows.
 */
#include "pdf/pdf_object.h"

#include <cmath>
#include <ostream>

#include "common/number_format.h"

namespace velliro {

void WriteText(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string EscapePDFString(std::string_view bytes) {
  std::string escaped;
  // Eight bytes of slack: each escape adds one character, so up to eight escapes fit without
  // regrowing.
  escaped.reserve(bytes.size() + 8);
  for (const char c : bytes) {
    switch (c) {
      case '\b':
        escaped += "\\b";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\f':
        escaped += "\\f";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '(':
        escaped += "\\(";
        break;
      case ')':
        escaped += "\\)";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void TPDFRefObject::Write(std::ostream& out) const {
  std::string text;
  // Object 12, generation 0 comes out as "12 0 R".
  AppendInteger(text, Number);
  text += ' ';
  AppendInteger(text, Generation);
  text += " R";
  WriteText(out, text);
}

void TPDFIntegerObject::Write(std::ostream& out) const { WriteText(out, FormatInteger(Value)); }

void TPDFRealObject::Write(std::ostream& out) const {
  const double whole = std::trunc(Value);
  // The size check keeps the cast inside the int64 range. NaN fails the equality and infinities
  // fail the size check, so both go to FormatTwoDecimals. For example, 3.0 is written as "3".
  if (Value == whole && std::fabs(whole) < 9.2e18) {
    WriteText(out, FormatInteger(static_cast<std::int64_t>(whole)));
  } else {
    WriteText(out, FormatTwoDecimals(Value));
  }
}

void TPDFBooleanObject::Write(std::ostream& out) const { WriteText(out, Value ? "true" : "false"); }

void TPDFStringObject::Write(std::ostream& out) const {
  WriteText(out, "(" + EscapePDFString(Value) + ")");
}

void TPDFNameObject::Write(std::ostream& out) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "/";
  for (const char c : Value) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than space is kept. Every other byte becomes '#' and two uppercase hex
    // digits, so a space (0x20) is written "#20".
    if (byte >= 0x21 && byte <= 0x7E) {
      text += c;
    } else {
      text += '#';
      text += kHex[byte >> 4];
      text += kHex[byte & 0x0F];
    }
  }
  WriteText(out, text);
}

TPDFArrayObject::~TPDFArrayObject() {
  while (!Items.empty()) Items.pop_back();  // last to first
}

void TPDFArrayObject::Write(std::ostream& out) const {
  WriteText(out, "[");
  for (const auto& item : Items) {
    item->Write(out);
    // Each item is followed by a space, so items 1 and 2 come out as "[1 2 ]".
    WriteText(out, " ");
  }
  WriteText(out, "]");
}

TPDFObject& TPDFArrayObject::Add(TPDFObjectPtr item) {
  Items.push_back(std::move(item));
  return *Items.back();
}

TPDFDictionaryObject::~TPDFDictionaryObject() {
  while (!Entries.empty()) Entries.pop_back();  // last to first
}

void TPDFDictionaryObject::Write(std::ostream& out) const {
  WriteText(out, "<< ");
  for (const auto& [key, object] : Entries) {
    WriteText(out, "/");
    WriteText(out, key);
    WriteText(out, " ");
    object->Write(out);
    // Each entry takes one line, "/Key value", between "<< " and ">>".
    WriteText(out, "\n");
  }
  WriteText(out, ">>");
}

TPDFObject& TPDFDictionaryObject::Add(std::string key, TPDFObjectPtr object) {
  Entries.emplace_back(std::move(key), std::move(object));
  return *Entries.back().second;
}

TPDFObject& TPDFDictionaryObject::Insert(std::size_t index, std::string key, TPDFObjectPtr object) {
  // An index past the end is clamped, so Insert then appends like Add.
  if (index > Entries.size()) index = Entries.size();
  const auto at = Entries.insert(Entries.begin() + static_cast<std::ptrdiff_t>(index),
                                 {std::move(key), std::move(object)});
  return *at->second;
}

int TPDFDictionaryObject::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    // With repeated keys the first match wins.
    if (Entries[i].first == key) return static_cast<int>(i);
  }
  return -1;
}

TPDFObjectPtr TPDFDictionaryObject::Replace(std::size_t index, TPDFObjectPtr object) {
  // at throws std::out_of_range for a bad index. The old object is handed back, and the caller now
  // owns it.
  auto& slot = Entries.at(index).second;
  slot.swap(object);
  return object;
}

}  // namespace velliro
