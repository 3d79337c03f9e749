// velliro-cli writing to standard output, its format table, and its manual page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/cli_options.h"
#include "cli_fixture_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using test::RunProgram;
using test::TempFolder;

// "-o -" sends the PDF to standard output. The bytes are saved to a file only so that qpdf can
// check them.
TEST(CliStdout, TheWholeDocumentOrNothing) {
  TempFolder dir;
  test::WritePicture(dir / "a.jpg", 64, 48);
  test::WritePagedTiff(dir / "b.tif", 2, 40, 30);
  const test::ProgramRun run =
      RunCli({(dir / "a.jpg").string(), (dir / "b.tif").string(), "-o", "-"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // rfind with position 0 only matches at the very start, so this checks that the output begins
  // with the PDF header.
  ASSERT_EQ(run.out.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(run.out.find("%%EOF"), std::string::npos);
  test::WriteBytes(dir / "piped.pdf", run.out);
  const test::ProgramRun check = RunProgram("qpdf", {"--check", (dir / "piped.pdf").string()});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  EXPECT_FALSE(fs::exists(dir / "-")) << "'-' is standard output, not a file";

  // The second picture fails after the first page was made: not a byte goes out.
  test::WriteBytes(dir / "c.png", "\x89PNG\r\n\x1a\n broken");
  // --keep-order puts the broken PNG after a.jpg, and --strict turns its failure into a failed run
  // with exit code 1.
  const test::ProgramRun failed = RunCli(
      {"--strict", "--keep-order", (dir / "a.jpg").string(), (dir / "c.png").string(), "-o", "-"});
  EXPECT_EQ(failed.exit_code, 1) << failed.err;
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("conversion failed"), std::string::npos) << failed.err;
}

TEST(CliListFormats, PrintsTheFormatTable) {
  const test::ProgramRun run = RunCli({"--list-formats"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("JPEG "), std::string::npos);
  // Extension lists are checked as space-separated words, and the last word is followed by the
  // line end.
  EXPECT_NE(run.out.find(" jpeg jpg jpe jif jfif\n"), std::string::npos);
  EXPECT_NE(run.out.find(" crw cr2 cr3 dng "), std::string::npos);
  EXPECT_NE(run.out.find("WebP"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

// Option names of --help: the option column of the lines that start with an option.
std::set<std::string> HelpOptions() {
  std::set<std::string> names;
  std::istringstream lines(CliUsageText());
  // A name counts only at the start of the column or after a space or comma, so a line giving a
  // short and a long form yields both. Group 2 is the name without that separator.
  const std::regex option("(^|[ ,])(--?[a-z][a-z-]*)");
  for (std::string line; std::getline(lines, line);) {
    // Only lines starting with two blanks and a dash are option lines.
    if (line.rfind("  -", 0) != 0) continue;
    // The option column ends at the first run of three blanks after the indent. If there is none,
    // npos makes substr take the whole line.
    const std::size_t gap = line.find("   ", 2);
    const std::string column = line.substr(0, gap);
    for (std::sregex_iterator m(column.begin(), column.end(), option), end; m != end; ++m) {
      names.insert((*m)[2]);
    }
  }
  return names;
}

// Option names of the manual page: the bold names of the items of its OPTIONS section.
std::set<std::string> ManualOptions() {
  // The source tree is two levels above the test data folder.
  std::ifstream page(fs::path(VELLIRO_TEST_DATA).parent_path().parent_path() / "packaging" /
                     "velliro-cli.1");
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // missing page yields an empty set, and the comparison in the test then fails as well.
  EXPECT_TRUE(page.good());
  std::set<std::string> names;
  bool in_options = false, item = false;
  // Matches roff bold text \fB...\fR holding one or more escaped dashes "\-" followed by a
  // lowercase name. The escapes are turned into plain dashes before the name is stored.
  const std::regex bold(R"(\\fB((\\-)+[a-z][a-z\\-]*)\\fR)");
  for (std::string line; std::getline(page, line);) {
    // Each .SH header switches the section, and only the OPTIONS section is scanned.
    if (line.rfind(".SH", 0) == 0) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    // A .TP item has its tag on the next line, so only the line right after .TP is searched.
    if (line == ".TP") {
      item = true;
      continue;
    }
    if (!item) continue;
    item = false;
    for (std::sregex_iterator m(line.begin(), line.end(), bold), end; m != end; ++m) {
      names.insert(std::regex_replace((*m)[1].str(), std::regex(R"(\\-)"), "-"));
    }
  }
  return names;
}

// Option names the bash completion offers: the words of its option list.
std::set<std::string> CompletionOptions() {
  std::ifstream script(fs::path(VELLIRO_TEST_DATA).parent_path().parent_path() / "packaging" /
                       "velliro-cli.bash-completion");
  EXPECT_TRUE(script.good());
  const std::string text((std::istreambuf_iterator<char>(script)),
                         std::istreambuf_iterator<char>());
  // The quoted list begins 12 characters after the start of 'compgen -W "', so its first word is
  // the "-o" matched here. The next double quote ends the list.
  const std::size_t start = text.find("compgen -W \"-o ");
  const std::size_t end = text.find('"', start + 12);
  std::set<std::string> names;
  if (start == std::string::npos || end == std::string::npos) return names;
  std::istringstream words(text.substr(start + 12, end - start - 12));
  for (std::string word; words >> word;) names.insert(word);
  return names;
}

// The help text, the manual page and the completion list must name exactly the same options. The
// minimum of 27 and the two named options catch a parser that finds too little. Each option,
// passed alone, may fail for a missing value, but never as an unknown option.
TEST(CliManual, NamesTheOptionsOfHelp) {
  const std::set<std::string> help = HelpOptions();
  EXPECT_EQ(ManualOptions(), help);
  EXPECT_EQ(CompletionOptions(), help);
  EXPECT_GE(help.size(), 27u);
  EXPECT_TRUE(help.count("--list-formats") == 1 && help.count("-o") == 1);
  for (const std::string& name : help) {
    try {
      ParseCliOptions({name});
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).find("unknown option"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace velliro
