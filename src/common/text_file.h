// Reading the small text files the program keeps beside it (settings, language files).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velliro {

// Larger settings or language files are taken as damaged.
inline constexpr std::size_t kMaxTextFileSize = std::size_t{1} << 20;

// The file's text as UTF-8 without a byte-order mark; UTF-16 files with a byte-order
// mark (as Windows editors save them) are converted. Nothing for a file that is
// missing, no regular file (a folder), unreadable or larger than max_size. Never throws.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file,
                                        std::size_t max_size = kMaxTextFileSize);

// Bytes as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 with one is converted
// (a broken surrogate becomes U+FFFD), anything else is returned as it is.
std::string TextToUtf8(std::string_view bytes);

}  // namespace velliro
