/*
 * Helpers shared by the PDF writer tests. They provide a byte comparison that reports where two
 * outputs part, serialization of one object to a string, and a per-test folder that TMPDIR points
 * into. There are also whole-file read and write, shell commands with captured output, and seeded
 * test pictures. TempFolderTest::SetUp must run before Folder, TmpDir or PdfTempFiles are used,
 * and TearDown restores TMPDIR and removes the folder.
 */
#include "pdf/pdf_test_helpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace velliro::pdftest {
namespace {

// Shows up to 16 bytes on each side of at, with the byte at at in brackets: at 3 covers offsets 0
// to 18. When at equals the size (one string is a prefix of the other), no brackets appear.
std::string HexAround(std::string_view bytes, std::size_t at) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::size_t from = at > 16 ? at - 16 : 0;
  const std::size_t to = std::min(bytes.size(), at + 16);
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    if (i == at) text += '[';
    const auto b = static_cast<unsigned char>(bytes[i]);
    text += kHex[b >> 4];
    text += kHex[b & 15];
    text += i == at ? "] " : " ";
  }
  return text;
}

}  // namespace

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // at stops at the first differing offset, or at the length of the shorter string.
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure()
         << "first difference at offset " << at << " (expected " << expected.size()
         << " bytes, got " << actual.size() << ")\n  expected: " << HexAround(expected, at)
         << "\n  actual:   " << HexAround(actual, at) << "\n  expected text: \""
         << expected.substr(at > 40 ? at - 40 : 0, 80) << "\"\n  actual text:   \""
         << actual.substr(at > 40 ? at - 40 : 0, 80) << "\"";
}

std::string Written(const TPDFObject& object) {
  std::ostringstream out;
  object.Write(out);
  return out.str();
}

void TempFolderTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterized test names contain '/', which is replaced so the name stays a single path
  // component.
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // The process id keeps concurrent runs of the same test out of each other's folders.
  folder_ = std::filesystem::temp_directory_path() /
            ("velliro-pdf-test-" + std::to_string(::getpid()) + "-" + name);
  // Removes whatever a previous run with the same pid and name left behind.
  std::filesystem::remove_all(folder_);
  // Creates both folder_ and folder_/tmp.
  std::filesystem::create_directories(TmpDir());
  // Remembers whether TMPDIR was set, so TearDown can either restore it or unset it.
  if (const char* old = std::getenv("TMPDIR")) {
    had_tmpdir_ = true;
    old_tmpdir_ = old;
  }
  ::setenv("TMPDIR", TmpDir().c_str(), 1);
}

void TempFolderTest::TearDown() {
  if (had_tmpdir_) {
    ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  // The error_code overload keeps TearDown from throwing when the removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

int TempFolderTest::PdfTempFiles() const {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TmpDir())) {
    // rfind with position 0 is a prefix test.
    if (entry.path().filename().string().rfind("~pdftemp-", 0) == 0) ++count;
  }
  return count;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunCommand(const std::string& command, std::string* output) {
  // stderr is merged into the pipe, so output holds both streams interleaved.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer;
  std::string text;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    text.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  if (output != nullptr) *output = text;
  // Returns -1 when popen fails or the command did not exit normally, for example when it was
  // killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TPictureBitmap BilevelPicture(int width, int height, unsigned seed) {
  TPictureBitmap bitmap(width, height, TPixelFormat::pf1g);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool white;
      // Three horizontal bands. With height 45, rows 0 to 14 are blocks, rows 15 to 29 are noise
      // and rows 30 to 44 are split in half.
      if (y < height / 3) {
        white = ((x / 7) + (y / 5)) % 2 == 0;  // blocks: long runs and edges
      } else if (y < 2 * height / 3) {
        // About three pixels in four are white.
        white = (random() % 4) != 0;  // noise: short runs
      } else {
        white = x < width / 2;  // one long edge
      }
      bitmap.SetBit(x, y, white);
    }
  }
  return bitmap;
}

TPictureBitmap ColourPicture(int width, int height, unsigned seed) {
  TPictureBitmap bitmap(width, height, TPixelFormat::pf24RGB);
  // The same seed always gives the same picture.
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      // Smooth gradients with a little noise, so JPEG stays close but not exact.
      row[3 * x + 0] = static_cast<std::uint8_t>(255 * x / std::max(1, width - 1));   // blue
      row[3 * x + 1] = static_cast<std::uint8_t>(255 * y / std::max(1, height - 1));  // green
      // The sum wraps in the uint8_t cast: x 66, y 44 gives 220 plus noise, which can pass 255.
      row[3 * x + 2] = static_cast<std::uint8_t>((x + y) * 2 + random() % 8);         // red
    }
  }
  return bitmap;
}

}  // namespace velliro::pdftest
