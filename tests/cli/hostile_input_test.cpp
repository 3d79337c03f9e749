// Hostile pictures and unsafe outputs given to velliro-cli: each is refused or left empty
// as stated, the good pictures of the same run still come out, and no input is destroyed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/terminal_text.h"
#include "cli_fixture_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using test::RunProgram;
using test::TempFolder;

// Four bytes of value, lowest first. Each cast to char keeps only the low 8 bits of its shift.
std::string LittleEndian(std::uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

// A lossless WebP of a few bytes whose header claims 11585 x 11585 pixels.
std::string LyingWebp() {
  // The VP8L header follows the 0x2f signature byte and stores width and height, each minus one,
  // in 14 bits apiece: width in bits 0 to 13 and height in bits 14 to 27. 11584 fits, since 14
  // bits reach 16383.
  const std::uint32_t side = 11585 - 1;
  const std::string payload = "\x2f" + LittleEndian(side | (side << 14)) + std::string(5, '\0');
  const std::string chunk =
      "VP8L" + LittleEndian(static_cast<std::uint32_t>(payload.size())) + payload;
  // The RIFF size counts the "WEBP" tag plus the chunk, hence 4 plus the chunk size.
  return "RIFF" + LittleEndian(static_cast<std::uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

// Reads the number after "Pages:" in pdfinfo's output (stoi skips the leading blanks). Returns -1
// when there is no such line, so any page-count check then fails.
int PageCount(const fs::path& pdf) {
  const test::ProgramRun info = RunProgram("pdfinfo", {pdf.string()});
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return -1;
}

void ExpectValidPdf(const fs::path& pdf) {
  const test::ProgramRun check = RunProgram("qpdf", {"--check", pdf.string()});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

class HostileInputTest : public ::testing::Test {
 protected:
  TempFolder dir;
};

// Each hostile file sits between two copies of a good picture, with the order kept. The run must
// still exit with 0 and warn on a single line naming the reason. Control bytes may appear only in
// escaped form, and the PDF must have three pages.
TEST_F(HostileInputTest, HostilePicturesLeaveEmptyCellsBesideTheGoodOnes) {
  const fs::path good = dir / "good.jpg";
  test::WritePicture(good, 64, 48);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason_part;  // in the warning
  };
  // The name holds a newline and a terminal title sequence. The expected warning shows each
  // control byte as a backslash escape.
  const std::string escape_name = "evil\n\x1B]0;title\x07.png";
  // Apart from the WebP, every file's extension disagrees with its content, and the warning must
  // name the kind of the content: SVG, PDF, PostScript or MVG.
  const std::vector<Case> cases = {
      {"lying.webp", LyingWebp(), "lying.webp"},
      {"drawing.png",
       "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"11000\" "
       "height=\"11000\"><rect width=\"100%\" height=\"100%\" fill=\"red\"/></svg>",
       "SVG"},
      {"document.jpg",
       "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[3 0 R]"
       "/Count 1>>endobj 3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 8000 8000]>>endobj\n"
       "trailer<</Root 1 0 R>>\n%%EOF\n",
       "PDF"},
      {"script.png", "%!PS-Adobe-3.0\n72 72 moveto (hi) show showpage\n", "PostScript"},
      {"drawing.tif", "push graphic-context\nviewbox 0 0 9000 9000\npop graphic-context\n", "MVG"},
      {escape_name.c_str(), "not a picture", "evil\\n\\033]0;title\\007.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = dir / c.name;
    test::WriteBytes(bad, c.bytes);
    const fs::path out = dir / "out.pdf";
    const test::ProgramRun run =
        RunCli({good.string(), bad.string(), good.string(), "--keep-order", "-o", out.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("warning"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason_part), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << "no raw escape reaches the terminal";
    // The first newline is the last character, so stderr is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    ExpectValidPdf(out);
    EXPECT_EQ(PageCount(out), 3) << "the bad picture keeps its page, empty";
    fs::remove(bad);
  }
}

// 200 pages of 8 x 8 pixels must all come out, with nothing on stderr.
TEST_F(HostileInputTest, ManyPageTiffComesOutWhole) {
  const fs::path tiff = dir / "pages.tif";
  test::WritePagedTiff(tiff, 200, 8, 8);
  const fs::path out = dir / "out.pdf";
  const test::ProgramRun run = RunCli({tiff.string(), "-o", out.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ExpectValidPdf(out);
  EXPECT_EQ(PageCount(out), 200);
}

// In each case the output path reaches a.jpg, which is an input. It does so directly, through a
// folder argument that contains it, through a symbolic link, through a hard link, or through a
// frame suffix. The run must stop with exit code 2, name both a.jpg and the output, and leave
// a.jpg's bytes unchanged.
TEST_F(HostileInputTest, OutputThatIsAnInputIsRefusedAndTheInputKept) {
  const fs::path pics = dir / "pics";
  fs::create_directory(pics);
  test::WritePicture(pics / "a.jpg", 64, 48);
  test::WritePicture(dir / "b.png", 48, 64);
  // link.pdf and hard.pdf end in .pdf, yet both lead to the bytes of a.jpg.
  fs::create_symlink(pics / "a.jpg", dir / "link.pdf");
  fs::create_hard_link(pics / "a.jpg", dir / "hard.pdf");
  const std::string original = test::ReadBytes(pics / "a.jpg");
  struct Case {
    const char* why;
    std::vector<std::string> args;
  };
  const std::string a = (pics / "a.jpg").string();
  const std::string b = (dir / "b.png").string();
  const std::vector<Case> cases = {
      {"directly", {b, a, "-o", a}},
      {"through a folder", {pics.string(), "-o", a}},
      {"through a symbolic link", {b, a, "-o", (dir / "link.pdf").string()}},
      {"through a hard link", {a, "-o", (dir / "hard.pdf").string()}},
      {"one frame of it", {a + "::0", b, "-o", a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const test::ProgramRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("a.jpg"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.args.back()), std::string::npos) << "names the output: " << run.err;
    EXPECT_EQ(test::ReadBytes(pics / "a.jpg"), original);
  }
  // An output beside the pictures, in the folder given, is fine.
  const test::ProgramRun beside = RunCli({pics.string(), "-o", (pics / "out.pdf").string()});
  EXPECT_EQ(beside.exit_code, 0) << beside.err;
}

// Neither input can be read (a truncated JPEG and SVG text in a .png). With or without --strict,
// the run fails with exit code 1 and a single stderr line even under -q, and the existing output
// file stays byte for byte.
TEST_F(HostileInputTest, RunWithNothingReadableFailsAndKeepsTheOldFile) {
  test::WriteBytes(dir / "broken.jpg", "\xFF\xD8\xFF\xE0 truncated");
  test::WriteBytes(dir / "drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  const fs::path out = dir / "out.pdf";
  for (const char* mode : {"", "--strict"}) {
    SCOPED_TRACE(mode);
    test::WriteBytes(out, "%PDF-1.4 the user's old file");
    std::vector<std::string> args = {(dir / "broken.jpg").string(), (dir / "drawing.png").string(),
                                     "-q", "-o", out.string()};
    // The empty mode string adds no argument, because its first character is the terminating zero.
    if (*mode) args.push_back(mode);
    const test::ProgramRun run = RunCli(args);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find("conversion failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line even with -q: " << run.err;
    EXPECT_EQ(test::ReadBytes(out), "%PDF-1.4 the user's old file");
  }
}

// Printable text and valid UTF-8 pass through. \n, \r and \t become C escapes. Other controls,
// DEL, a C1 control encoded in UTF-8 (both of its bytes), lone high bytes and a cut-off multibyte
// character become three-digit octal escapes. Literals are split where a following hex digit would
// otherwise join the \x escape.
TEST(TerminalSafeTest, ControlsAreShownNotObeyed) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain résumé 日本.jpg", "plain résumé 日本.jpg"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1B[2J\x1B]0;t\x07", "\\033[2J\\033]0;t\\007"},
      {"del\x7F", "del\\177"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\302\\2332J"},
      {"lone\x9B"
       "byte\xFF",
       "lone\\233byte\\377"},
      {"cut\xE6\x97", "cut\\346\\227"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalSafe(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace velliro
