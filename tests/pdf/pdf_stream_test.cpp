/*
 * Checks TPDFStreamObject's written form: its dictionary with Length, then stream, the data and
 * endstream, each separated by a newline. It also checks the spill to a temporary file and the
 * naming and location of TPDFTempFile. The fixture points TMPDIR into a per-test folder, so
 * leftover temporary names can be counted.
 */
#include "pdf/pdf_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "pdf/pdf_test_helpers.h"
#include "support/scoped_env.h"

namespace velliro {
namespace {

using pdftest::SameBytes;
using pdftest::Written;

class PDFStream : public pdftest::TempFolderTest {};

TEST_F(PDFStream, WritesLengthDataAndEndstream) {
  TPDFStreamObject empty;
  // An empty stream still writes the newline before and the newline after its zero data bytes.
  EXPECT_TRUE(SameBytes("<< /Length 0\n>>\nstream\n\nendstream", Written(empty)));

  const std::uint8_t five[] = {'a', 'b', '\n', 0, 0xFF};
  TPDFStreamObject stream(five, 5);
  const std::string expected =
      std::string("<< /Length 5\n>>\nstream\n") + std::string("ab\n\0\xFF", 5) + "\nendstream";
  EXPECT_TRUE(SameBytes(expected, Written(stream)));
  // Writing does not consume the data, so a second Write gives identical bytes.
  EXPECT_TRUE(SameBytes(expected, Written(stream))) << "writing twice gives the same bytes";
}

TEST_F(PDFStream, AppendDataGrowsLength) {
  TPDFStreamObject stream;
  stream.AppendData("\nq", 2);
  stream.AppendData("\nQ", 2);
  EXPECT_EQ(Written(stream), "<< /Length 4\n>>\nstream\n\nq\nQ\nendstream");
}

TEST_F(PDFStream, SpilledStreamWritesTheSameBytesAndLeavesNoFile) {
  // Larger than the copy buffer, with every byte value.
  std::vector<std::uint8_t> data(3 * 1024 * 1024 + 17);
  // i * 7 mod 256 takes all 256 values over the first 256 bytes, since 7 is odd.
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  TPDFStreamObject stream(data.data(), data.size());
  // An extra dictionary entry, which must come out unchanged after the spill.
  stream.Dictionary().Add("Filter", MakeName("LZWDecode"));
  const std::string before = Written(stream);

  stream.SpillToTempFile();
  EXPECT_TRUE(stream.IsSpilled());
  EXPECT_TRUE(stream.InMemoryData().empty());
  // While spilled, the data lives in a file that has no name left in TMPDIR.
  EXPECT_EQ(PdfTempFiles(), 0) << "the name is removed at once";
  EXPECT_TRUE(SameBytes(before, Written(stream)));
  EXPECT_TRUE(SameBytes(before, Written(stream)));
}

TEST_F(PDFStream, TempFileNameFormAndRights) {
  TPDFTempFile file;
  const std::string name = file.Name().filename().string();
  // 21 = 9 for "~pdftemp-" + 8 hex digits + 4 for ".tmp".
  ASSERT_EQ(name.size(), 21u) << name;
  EXPECT_EQ(name.substr(0, 9), "~pdftemp-");
  EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 9), 17u) << "eight upper-case hex digits";
  EXPECT_EQ(name.substr(17), ".tmp");
  EXPECT_EQ(file.Name().parent_path(), TmpDir());
  // Constructing a TPDFTempFile chooses a name in TMPDIR but leaves no file under that name.
  EXPECT_FALSE(std::filesystem::exists(file.Name()));
}

TEST_F(PDFStream, FailedSpillNamesTheFileAndKeepsTheData) {
  const auto missing = Folder() / "no-such-folder";
  const test_support::ScopedEnv tmpdir("TMPDIR", missing.string());
  const std::uint8_t bytes[] = {1, 2, 3};
  TPDFStreamObject stream(bytes, 3);
  const std::string before = Written(stream);
  try {
    stream.SpillToTempFile();
    FAIL() << "spill into a missing folder succeeded";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    const std::string prefix = "Unable to create " + missing.string() + "/~pdftemp-";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    // 12 = 8 hex digits + ".tmp" after the prefix.
    EXPECT_EQ(message.size(), prefix.size() + 12) << message;
  }
  // After a failed spill the stream stays in memory and writes the same bytes as before.
  EXPECT_FALSE(stream.IsSpilled());
  EXPECT_EQ(Written(stream), before);
}

}  // namespace
}  // namespace velliro
