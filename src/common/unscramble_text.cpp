/*
 * Undoes a shift of every character by one. UnscrambleText walks the text, and DecodeUtf8 tells
 * whether a valid UTF-8 sequence starts at each position. EncodeUtf8 then writes the code point
 * one lower. Bytes that do not start a valid sequence are lowered one at a time.
 */
#include "common/unscramble_text.h"

#include <cstdint>

namespace velliro {
namespace {

// Length and value of the UTF-8 sequence at text[i], or 0 when it is not valid.
int DecodeUtf8(std::string_view text, std::size_t i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid rather than read past the end.
  if (i + static_cast<std::size_t>(length) > text.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, this rejects overlong forms such as C0 80 for code 0, values above U+10FFFF
  // and surrogate codes.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void EncodeUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string UnscrambleText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const int length = DecodeUtf8(text, i, code);
    // A code of 0 takes the byte route too, so a NUL byte wraps to the byte 0xFF.
    if (length == 0 || code == 0) {
      plain += static_cast<char>(static_cast<unsigned char>(text[i]) - 1);
      ++i;
      continue;
    }
    char32_t lowered = code - 1;
    // U+E000 lowers to U+DFFF, a surrogate that must not be written, so it becomes U+D7FF, the
    // last character before the gap.
    if (lowered == 0xDFFF) lowered = 0xD7FF;  // surrogates are not characters: step over them
    EncodeUtf8(lowered, plain);
    i += static_cast<std::size_t>(length);
  }
  return plain;
}

}  // namespace velliro
