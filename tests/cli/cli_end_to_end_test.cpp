// The velliro-cli program run as a user runs it, with real readers judging its PDF.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli_fixture_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using test::RunProgram;
using test::TempFolder;

// The value of one "Key: value" line of pdfinfo.
std::string PdfInfo(const fs::path& pdf, const std::string& key) {
  // Runs pdfinfo and finds the line that starts with the key and a colon; the value is what
  // follows the spaces after the colon.
  const test::ProgramRun info = RunProgram("pdfinfo", {pdf.string()});
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + ":", 0) == 0) {
      const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
      // A key with nothing after it gives an empty value.
      return value == std::string::npos ? "" : line.substr(value);
    }
  }
  // A missing key gives a readable text that no expected value will equal.
  return "(no " + key + ")";
}

void ExpectValidPdf(const fs::path& pdf) {
  // qpdf --check exits with 0 only for a file it can read without errors; its output is added to
  // the failure message.
  const test::ProgramRun check = RunProgram("qpdf", {"--check", pdf.string()});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

class CliEndToEndTest : public ::testing::Test {
 protected:
  // Five entries in all: two single pictures and a TIFF of three pages, with a name in Cyrillic
  // and Japanese to test non-ASCII paths.
  void SetUp() override {
    fs::create_directory(pics);
    test::WritePicture(pics / "a.jpg", 64, 48);
    test::WritePicture(pics / "фото 日本.png", 48, 64);
    test::WritePagedTiff(pics / "scan.tif", 3, 50, 70);
  }
  TempFolder dir;
  // Declared after dir, so dir exists when pics is set up from it.
  fs::path pics = dir / "pics";
};

TEST_F(CliEndToEndTest, FolderBecomesPdfWithTheRequestedLayout) {
  const fs::path out = dir / "résumé 日本.pdf";
  const test::ProgramRun run =
      RunCli({pics.string(), "--tiling", "2x2", "--paper", "letter", "--landscape",
              "--page-numbers", "--title", "Über 日本", "-o", out.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "") << "no bar and no warnings when standard error is not a terminal";
  ExpectValidPdf(out);
  // Worked count: 2x2 tiling puts four entries on a page, so five entries need two pages.
  EXPECT_EQ(PdfInfo(out, "Pages"), "2") << "five entries, four per page";
  // Letter in landscape is 792 wide and 612 tall; only the first 13 characters are compared, so
  // anything pdfinfo adds after the unit is ignored.
  EXPECT_EQ(PdfInfo(out, "Page size").substr(0, 13), "792 x 612 pts");
  EXPECT_EQ(PdfInfo(out, "Title"), "Über 日本");
}

TEST_F(CliEndToEndTest, ExitCodesAndAnExistingFileKeptOnFailure) {
  const fs::path existing = dir / "existing.pdf";
  const fs::path empty = dir / "empty";
  fs::create_directory(empty);
  test::WriteBytes(empty / "notes.txt", "no picture here");
  // A JPEG start marker followed by junk: a file that looks like a picture but cannot be decoded.
  test::WriteBytes(pics / "broken.jpg", "\xFF\xD8\xFF\xE0 truncated");
  struct Case {
    const char* why;
    std::vector<std::string> args;
    int exit_code;
    const char* err_part;
  };
  // Exit code 2 marks refused input found before any writing; exit code 1 marks a conversion that
  // started and failed.
  const std::vector<Case> cases = {
      {"bad value",
       {(pics / "a.jpg").string(), "--quality", "101", "-o", existing.string()},
       2,
       "--quality: '101'"},
      {"missing picture", {(dir / "gone.jpg").string(), "-o", existing.string()}, 2, "gone.jpg"},
      {"folder without pictures", {empty.string(), "-o", existing.string()}, 2, "no pictures"},
      {"frame past the end",
       {(pics / "scan.tif::3").string(), "-o", existing.string()},
       2,
       "scan.tif::3"},
      {"output folder cannot hold a file",
       {pics.string(), "-q", "-o", (existing / "new.pdf").string()},
       1,
       "conversion failed"},
      {"strict with an unreadable picture",
       {pics.string(), "--strict", "-q", "-o", existing.string()},
       1,
       "broken.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The old output is rewritten before each case, so every case shows on its own that a failed
    // run leaves an existing file as it was.
    test::WriteBytes(existing, "%PDF-1.4 the user's old file");
    const test::ProgramRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    // With exit code 1, the only newline must be the final character, so the error is a single
    // line.
    if (c.exit_code == 1) {
      // One clear line, even with -q.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_EQ(test::ReadBytes(existing), "%PDF-1.4 the user's old file");
    // existing is a regular file, so nothing may be created under it as if it were a folder.
    EXPECT_FALSE(fs::exists(existing / "new.pdf"));
  }
  // Only the three entries made by the test may remain in the folder; any other file means a
  // failed run left something behind.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    EXPECT_TRUE(entry.path() == existing || entry.path() == pics || entry.path() == empty)
        << "left behind: " << entry.path();
  }
}

TEST_F(CliEndToEndTest, PathsHoldingDoubleColons) {
  // Both the folder name and the file names contain "::", so only the last "::" of an argument can
  // mark a frame.
  fs::create_directory(pics / "d::1");
  test::WritePagedTiff(pics / "d::1" / "scan::2.tif", 3, 50, 70);
  test::WritePicture(pics / "d::1" / "p::2.png", 30, 20);
  const fs::path out = dir / "colons.pdf";
  // Frames count from 0, as the refused scan.tif::3 of a three-page TIFF shows, so ::2 is the
  // third page: one page from the TIFF plus the PNG gives two pages.
  const test::ProgramRun run =
      RunCli({(pics / "d::1" / "scan::2.tif::2").string(), (pics / "d::1" / "p::2.png").string(),
              "--keep-order", "-o", out.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "") << "every picture read";
  ExpectValidPdf(out);
  EXPECT_EQ(PdfInfo(out, "Pages"), "2");
}

TEST_F(CliEndToEndTest, UnreadablePictureWarnsOnceAndKeepsItsPage) {
  test::WriteBytes(pics / "broken.jpg", "\xFF\xD8\xFF\xE0 truncated");
  const fs::path out = dir / "out.pdf";
  const test::ProgramRun run =
      RunCli({(pics / "a.jpg").string(), (pics / "broken.jpg").string(), "-o", out.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("warning"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("broken.jpg"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  ExpectValidPdf(out);
  EXPECT_EQ(PdfInfo(out, "Pages"), "2");

  // -q hides the warning but keeps the exit code at 0.
  const test::ProgramRun quiet =
      RunCli({(pics / "a.jpg").string(), (pics / "broken.jpg").string(), "-q", "-o", out.string()});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST_F(CliEndToEndTest, ProgressBarOnlyOnATerminal) {
  const fs::path out = dir / "out.pdf";
  const std::vector<std::string> args = {pics.string(), "-o", out.string()};
  // Runs the command in this process through RunCommandLine, whose last argument decides whether
  // standard error counts as a terminal.
  for (bool terminal : {false, true}) {
    std::ostringstream out_stream;
    std::ostringstream err_stream;
    ASSERT_EQ(RunCommandLine(args, out_stream, err_stream, terminal), kExitWritten)
        << err_stream.str();
    const std::string err = err_stream.str();
    EXPECT_EQ(out_stream.str(), "");
    if (!terminal) {
      EXPECT_EQ(err, "");
      continue;
    }
    EXPECT_NE(err.find("\r["), std::string::npos) << err;
    // The bar is redrawn after a carriage return and ends with the count of all five entries.
    EXPECT_NE(err.find("5/5"), std::string::npos) << err;
    EXPECT_EQ(err.back(), '\r') << "the bar is erased at the end";
    // No newline at all: the bar only rewrites its own line.
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

TEST_F(CliEndToEndTest, HelpAndVersion) {
  const test::ProgramRun help = RunCli({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: velliro-cli"), std::string::npos);
  const test::ProgramRun version = RunCli({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // VELLIRO_VERSION is a string literal joined to the text around it at compile time.
  EXPECT_EQ(version.out, "velliro-cli " VELLIRO_VERSION "\n");
}

}  // namespace
}  // namespace velliro
