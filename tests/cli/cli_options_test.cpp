/*
 * Checks ParseCliOptions, which turns the words of a velliro-cli command line into CliOptions:
 * page settings plus the run flags, the pictures and the output. Accepted cases run a check on the
 * parsed result. Refused cases must throw UsageError, and the message must name the option and
 * usually the value. The usage text is built from PaperSizeTable and CompressionTable, and each
 * name it shows is parsed back through ParsePaperValue and ParseCompressionValue.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"

namespace velliro {
namespace {

// Adds a picture and an output, so each case only states the options under test.
std::vector<std::string> With(std::vector<std::string> args) {
  args.insert(args.end(), {"in.jpg", "-o", "out.pdf"});
  return args;
}

TEST(CliOptionsTest, DefaultsAreTheFirstStartSettings) {
  const CliOptions options = ParseCliOptions({"a.jpg", "b", "-o", "out.pdf"});
  const PageSettings& s = options.settings;
  EXPECT_EQ(s.mode, PageSizeMode::Paper);
  // The table starts with A0 to A6, so index 4 is A4, whose 595 by 842 points follow.
  EXPECT_EQ(s.paper_index, 4);
  EXPECT_FALSE(s.landscape);
  EXPECT_EQ(s.page_width, 595);
  EXPECT_EQ(s.page_height, 842);
  EXPECT_EQ(s.scale, 100);
  EXPECT_DOUBLE_EQ(s.margin, 1.0);
  // Positions are numbered 0 to 8; bottom-right is 8 and 9 is refused.
  EXPECT_EQ(s.position, 4);
  EXPECT_EQ(s.rows, 1);
  EXPECT_EQ(s.columns, 1);
  EXPECT_FALSE(s.page_numbers);
  EXPECT_EQ(s.compression, Compression::JPEG);
  EXPECT_EQ(s.quality, 20);
  EXPECT_TRUE(s.title.empty() && s.author.empty() && s.subject.empty() && s.keywords.empty());
  EXPECT_EQ(options.pictures, (std::vector<std::string>{"a.jpg", "b"}));
  EXPECT_EQ(options.output, "out.pdf");
  EXPECT_FALSE(options.keep_order || options.strict || options.quiet);
  EXPECT_EQ(options.rotate, 0);
  EXPECT_EQ(options.threads, 0);
}

struct Accepted {
  const char* why;
  std::vector<std::string> args;
  std::function<void(const CliOptions&)> check;
};

TEST(CliOptionsTest, AcceptsEveryOptionInItsForms) {
  // Each case adds its options to the words from With; its check then runs on what was parsed.
  const std::vector<Accepted> cases = {
      {"paper names ignore case and the US prefix",
       {"--paper", "letter"},
       [](const CliOptions& o) {
         // "letter" matches the table's "US Letter", which is index 8 and 612 points wide.
         EXPECT_EQ(o.settings.paper_index, 8);
         EXPECT_EQ(o.settings.page_width, 612);
       }},
      {"full table name, --opt=value form",
       {"--paper=US Tabloid"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.paper_index, 11); }},
      {"landscape exchanges the paper's sides, Ledger included",
       {"--paper", "Ledger", "--landscape"},
       [](const CliOptions& o) {
         EXPECT_TRUE(o.settings.landscape);
         // Ledger is listed wider than tall, so landscape gives 792 by 1224.
         EXPECT_EQ(o.settings.page_width, 792);
         EXPECT_EQ(o.settings.page_height, 1224);
       }},
      {"custom size in points",
       {"--custom", "800x600"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.settings.mode, PageSizeMode::Custom);
         EXPECT_EQ(o.settings.page_width, 800);
         EXPECT_EQ(o.settings.page_height, 600);
       }},
      {"picture size with scale, percent sign allowed",
       {"--picture-size", "--scale", "50%"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.settings.mode, PageSizeMode::PictureSize);
         EXPECT_EQ(o.settings.scale, 50);
       }},
      {"margin with one decimal, and its bounds",
       {"--margin", "0.5"},
       [](const CliOptions& o) { EXPECT_DOUBLE_EQ(o.settings.margin, 0.5); }},
      {"margin 0", {"--margin=0"}, [](const CliOptions& o) { EXPECT_EQ(o.settings.margin, 0.0); }},
      {"margin 10 fits A0",
       {"--paper", "A0", "--margin", "10"},
       [](const CliOptions& o) { EXPECT_DOUBLE_EQ(o.settings.margin, 10.0); }},
      {"A4 with 9 cm leaves 85 points",
       {"--margin", "9"},
       [](const CliOptions& o) { EXPECT_DOUBLE_EQ(o.settings.margin, 9.0); }},
      {"custom 300x200 with 2.5 cm leaves 58 points",
       {"--custom", "300x200", "--margin", "2.5"},
       [](const CliOptions& o) { EXPECT_DOUBLE_EQ(o.settings.margin, 2.5); }},
      {"picture size needs no room check",
       {"--picture-size", "--margin", "10"},
       [](const CliOptions& o) { EXPECT_DOUBLE_EQ(o.settings.margin, 10.0); }},
      {"position by name",
       {"--position", "bottom-right"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.position, 8); }},
      {"position by number",
       {"--position", "0"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.position, 0); }},
      {"tiling is rows x columns",
       {"--tiling", "4x3"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.settings.rows, 4);
         EXPECT_EQ(o.settings.columns, 3);
       }},
      {"compression names map to the table's codes",
       {"--compression", "G4"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.compression, Compression::G4); }},
      {"compression none",
       {"--compression", "none"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.compression, Compression::None); }},
      {"compression lzw",
       {"--compression", "lzw"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.compression, Compression::LZW); }},
      {"compression flate",
       {"--compression", "FLATE"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.compression, Compression::Flate); }},
      {"keep original",
       {"--keep-original"},
       [](const CliOptions& o) { EXPECT_TRUE(o.settings.keep_original); }},
      {"quality bounds",
       {"--quality", "0"},
       [](const CliOptions& o) { EXPECT_EQ(o.settings.quality, 0); }},
      {"rotation", {"--rotate", "270"}, [](const CliOptions& o) { EXPECT_EQ(o.rotate, 270); }},
      {"document information stays UTF-8",
       {"--title", "Über 日本", "--author", "A", "--subject", "S", "--keywords", "k1 k2"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.settings.title, "Über 日本");
         EXPECT_EQ(o.settings.keywords, "k1 k2");
       }},
      {"run flags",
       {"--threads", "3", "--strict", "--keep-order", "-q", "--page-numbers"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.threads, 3);
         EXPECT_TRUE(o.strict && o.keep_order && o.quiet && o.settings.page_numbers);
       }},
  };
  // A refusal is recorded as a failure with its message instead of ending the test, so the later
  // cases still run.
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      c.check(ParseCliOptions(With(c.args)));
    } catch (const UsageError& e) {
      ADD_FAILURE() << "refused: " << e.what();
    }
  }
}

struct Refused {
  std::vector<std::string> args;
  std::vector<std::string> message_parts;  // the option and the value must be named
};

TEST(CliOptionsTest, RefusesBadValuesNamingOptionAndValue) {
  // Worked margins: 1 cm is about 28.35 points, and two margins come off the page's side. On A4's
  // 595, 10 cm takes 567 and leaves 28, below the 50-point minimum, while 9 cm leaves 85. On
  // custom 300x200, 2.5 cm leaves 58 of the 200, but 2.8 cm leaves only 41. On 60x60, even the
  // default 1 cm leaves only about 3. Margins take at most one decimal, from 0 to 10, and need a
  // dot, not a comma.
  const std::vector<Refused> cases = {
      {{"--paper", "A7"}, {"--paper", "A7"}},
      {{"--custom", "0x10"}, {"--custom", "0x10"}},
      {{"--custom", "10001x5"}, {"--custom", "10001x5"}},
      {{"--custom", "800"}, {"--custom", "800"}},
      {{"--picture-size", "--scale", "0"}, {"--scale", "'0'"}},
      {{"--picture-size", "--scale", "101"}, {"--scale", "101"}},
      {{"--margin", "10.5"}, {"--margin", "10.5"}},
      {{"--margin", "1.25"}, {"--margin", "1.25"}},
      {{"--margin", "-1"}, {"--margin", "-1"}},
      {{"--margin", "1,5"}, {"--margin", "1,5"}},
      {{"--position", "9"}, {"--position", "'9'"}},
      {{"--position", "middle"}, {"--position", "middle"}},
      {{"--tiling", "5x1"}, {"--tiling", "5x1"}},
      {{"--tiling", "2x0"}, {"--tiling", "2x0"}},
      {{"--tiling", "2x12"}, {"--tiling", "2x12"}},
      {{"--compression", "zip"}, {"--compression", "zip"}},
      {{"--quality", "101"}, {"--quality", "101"}},
      {{"--quality", "high"}, {"--quality", "high"}},
      {{"--rotate", "45"}, {"--rotate", "45"}},
      {{"--threads", "0"}, {"--threads", "'0'"}},
      {{"--title", "caf\xE9"}, {"--title", "UTF-8"}},
      {{"--frobnicate"}, {"--frobnicate"}},
      {{"--strict=yes"}, {"--strict"}},
      // Room between the margins: A4 595 - 567 = 28 < 50; custom 200 - 159 = 41.
      {{"--margin", "10"}, {"--margin", "'10'"}},
      {{"--custom", "300x200", "--margin", "2.8"}, {"--margin", "2.8"}},
      {{"--custom", "60x60"}, {"--margin", "'1'"}},
      // Options that the chosen page size would ignore.
      {{"--paper", "A4", "--custom", "800x600"}, {"--custom", "--paper"}},
      {{"--picture-size", "--paper", "A5"}, {"--paper", "--picture-size"}},
      {{"--custom", "800x600", "--landscape"}, {"--landscape"}},
      {{"--scale", "50"}, {"--scale", "--picture-size"}},
      {{"--picture-size", "--tiling", "2x2"}, {"--tiling", "--picture-size"}},
  };
  for (const Refused& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    try {
      // The case passes only if this throws UsageError and every listed part appears in its
      // message.
      ParseCliOptions(With(c.args));
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      for (const std::string& part : c.message_parts) {
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
      }
    }
  }
}

// These lines are parsed as written, without With, so each one lacks a picture, an output or an
// option's value; an empty output counts as missing.
TEST(CliOptionsTest, RefusesIncompleteCommandLines) {
  const std::vector<Refused> cases = {
      {{"in.jpg"}, {"-o"}},
      {{"-o", "out.pdf"}, {"PICTURE"}},
      {{"in.jpg", "-o", "out.pdf", "--paper"}, {"--paper", "value"}},
      {{"in.jpg", "-o", ""}, {"-o"}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.message_parts.front());
    try {
      ParseCliOptions(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      for (const std::string& part : c.message_parts) {
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
      }
    }
  }
}

// The usage text is made from the tables; every name it shows must parse back to its row.
TEST(CliOptionsTest, UsageShowsTheTablesNamesAndEachParsesBack) {
  const std::string usage = CliUsageText();
  // The exact names shown for --paper, which are the table names without the "US " prefix.
  EXPECT_EQ(PaperNamesText(), "A0..A6, B5, Letter, Legal, Ledger, Tabloid");
  EXPECT_NE(usage.find("--paper NAME        " + PaperNamesText() + " (default A4)\n"),
            std::string::npos);
  EXPECT_NE(usage.find("none, rle, g4, g3, jpeg, lzw or flate (default jpeg)\n"),
            std::string::npos);
  for (std::size_t i = 0; i < PaperSizeTable.size(); ++i) {
    std::string name = PaperSizeTable[i].name;
    // Usage shows names without "US ", so the test strips that prefix before parsing the name back
    // to its row.
    if (name.rfind("US ", 0) == 0) name = name.substr(3);
    EXPECT_EQ(ParsePaperValue("--paper", name), static_cast<int>(i)) << name;
  }
  for (const CompressionChoice& choice : CompressionTable) {
    EXPECT_NE(usage.find(choice.cli_name), std::string::npos) << choice.cli_name;
    // Each compression name in the table must appear in the usage text and parse to its own code.
    EXPECT_EQ(ParseCompressionValue("--compression", choice.cli_name), choice.code);
  }
}

TEST(CliOptionsTest, DoubleDashEndsTheOptions) {
  const CliOptions options = ParseCliOptions({"-o", "x.pdf", "--", "-odd.jpg", "--help"});
  // After --, words that look like options are taken as pictures, so --help does not turn on help.
  EXPECT_EQ(options.pictures, (std::vector<std::string>{"-odd.jpg", "--help"}));
  EXPECT_FALSE(options.show_help);
}

TEST(CliOptionsTest, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseCliOptions({"--help"}).show_help);
  EXPECT_TRUE(ParseCliOptions({"--version"}).show_version);
  // --help needs no picture or output, but an unknown option next to it is still refused.
  EXPECT_THROW(ParseCliOptions({"--help", "--frobnicate"}), UsageError);
}

}  // namespace
}  // namespace velliro
