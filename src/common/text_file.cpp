/*
 * Reads a small file whole and normalises its encoding to UTF-8. ReadTextFile checks the file's
 * kind and size, reads it with stdio and passes the bytes to TextToUtf8. TextToUtf8 picks UTF-8,
 * UTF-16LE or UTF-16BE from the byte-order mark. The UTF-16 cases go through Utf16ToUtf8, which
 * writes each code point with AppendUtf8.
 */
#include "common/text_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

namespace velliro {
namespace {

void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf16ToUtf8(std::string_view bytes, bool little_endian) {
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? (a | (b << 8)) : ((a << 8) | b);
  };
  std::string out;
  out.reserve(bytes.size());
  // An odd last byte has no partner and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t c = unit(i);
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and uses four bytes. A
    // high surrogate followed by anything else becomes U+FFFD, and the next unit is then read on
    // its own.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::string TextToUtf8(std::string_view bytes) {
  // Bytes without a mark are returned unchecked, even when they are not UTF-8.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(bytes.substr(2), true);
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(bytes.substr(2), false);
  return std::string(bytes);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t max_size) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size check comes before the allocation below, so the buffer never exceeds max_size + 1
  // bytes.
  if (ec || size > max_size) return std::nullopt;
  // stdio rather than streams: a read error must not become an exception.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                           &std::fclose);
  if (!in) return std::nullopt;
  // Asking for one byte more than allowed catches a file that grew after file_size was read,
  // because got then exceeds max_size.
  std::string bytes(max_size + 1, '\0');
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in.get());
  if (std::ferror(in.get()) || got > max_size) return std::nullopt;
  bytes.resize(got);
  return TextToUtf8(bytes);
}

}  // namespace velliro
