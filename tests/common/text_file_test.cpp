/*
 * Checks TextToUtf8, which recognises a UTF-8 or UTF-16 byte order mark, drops it and returns
 * UTF-8. Also checks ReadTextFile, which gives nullopt for a missing file, a folder or a file
 * larger than the size limit.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velliro {
namespace {

using namespace std::string_literals;

// The s suffix makes std::string literals so that embedded zero bytes are kept. A lone high
// surrogate becomes U+FFFD (EF BF BD), and an odd last byte is dropped.
TEST(TextToUtf8Test, ByteOrderMarksAreReadAndDropped) {
  struct Case {
    const char* why;
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"plain UTF-8", "a=ü", "a=ü"},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "a=1",
       "a=1"},
      {"UTF-16 LE",
       "\xFF\xFE"
       "a\0=\0\xFC\0"s,
       "a=ü"},
      {"UTF-16 BE",
       "\xFE\xFF"
       "\0a\0=\x71\x67"s,
       "a=照"},
      {"surrogate pair",
       "\xFF\xFE"
       "\x3D\xD8\x00\xDE"s,
       "\xF0\x9F\x98\x80"},
      {"lone surrogate",
       "\xFF\xFE"
       "\x3D\xD8"
       "b\0"s,
       "\xEF\xBF\xBD"
       "b"},
      {"odd last byte",
       "\xFF\xFE"
       "a\0b"s,
       "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToUtf8(c.bytes), c.expected) << c.why;
}

TEST(ReadTextFileTest, OnlyRegularFilesOfAReasonableSize) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velliro_text_file_" + std::to_string(::getpid()));
  // A folder named like a text file, to show that only regular files are read.
  std::filesystem::create_directories(dir / "folder.ini");
  std::ofstream(dir / "small.ini", std::ios::binary) << "\xFF\xFE"
                                                        "x\0"s;
  std::ofstream(dir / "large.ini", std::ios::binary) << std::string(101, 'x');
  EXPECT_EQ(ReadTextFile(dir / "small.ini"), "x");
  EXPECT_EQ(ReadTextFile(dir / "missing.ini"), std::nullopt);
  EXPECT_EQ(ReadTextFile(dir / "folder.ini"), std::nullopt);
  // The size limit is inclusive: 101 bytes are refused at a limit of 100 and read at 101.
  EXPECT_EQ(ReadTextFile(dir / "large.ini", 100), std::nullopt);
  EXPECT_EQ(ReadTextFile(dir / "large.ini", 101)->size(), 101u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velliro
