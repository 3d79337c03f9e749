// The string and name writers: whatever the bytes, the output must be one well-formed
// token that gives back exactly those bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "pdf/pdf_object.h"

namespace {

std::string Written(const velliro::TPDFObject& object) {
  std::ostringstream out;
  object.Write(out);
  return out.str();
}

// Reads a literal string token back; aborts on anything a reader would misparse.
std::string ReadString(const std::string& token) {
  if (token.size() < 2 || token.front() != '(' || token.back() != ')') std::abort();
  std::string value;
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    const char c = token[i];
    // Raw line ends would be normalised by a reader; raw parentheses would nest.
    if (c == '\r' || c == '\n' || c == '(' || c == ')') std::abort();
    if (c != '\\') {
      value += c;
      continue;
    }
    if (++i >= token.size() - 1) std::abort();  // a backslash would escape the closing parenthesis
    switch (token[i]) {
      case 'b':
        value += '\b';
        break;
      case 't':
        value += '\t';
        break;
      case 'n':
        value += '\n';
        break;
      case 'f':
        value += '\f';
        break;
      case 'r':
        value += '\r';
        break;
      case '(':
        value += '(';
        break;
      case ')':
        value += ')';
        break;
      case '\\':
        value += '\\';
        break;
      default:
        std::abort();  // the writer makes no other escape
    }
  }
  return value;
}

// Names: every byte outside 0x21..0x7E appears as #XX; everything else as it is.
void CheckName(const std::string& value, const std::string& token) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (token.empty() || token[0] != '/') std::abort();
  std::size_t at = 1;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte <= 0x7E) {
      if (at >= token.size() || token[at] != c) std::abort();
      ++at;
    } else {
      if (token.compare(at, 3, std::string{'#', kHex[byte >> 4], kHex[byte & 15]}) != 0)
        std::abort();
      at += 3;
    }
  }
  if (at != token.size()) std::abort();
  for (std::size_t i = 1; i < token.size(); ++i) {
    const auto byte = static_cast<unsigned char>(token[i]);
    if (byte < 0x21 || byte > 0x7E) std::abort();  // a delimiter-free token
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  if (ReadString(Written(velliro::TPDFStringObject(value))) != value) std::abort();
  CheckName(value, Written(velliro::TPDFNameObject(value)));
  return 0;
}
