/*
 * Exercises TPDFBuilder::SaveToFile against the file system: replacing an existing file, failing
 * to create one, and failing part way through the write. Each test runs in a fresh folder with
 * TMPDIR inside it, and SOURCE_DATE_EPOCH is cleared. Files are counted both by listing the folder
 * and by the open descriptors in /proc/self/fd, so these tests need Linux.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "pdf/pdf_builder.h"
#include "pdf/pdf_test_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;

class SaveToFile : public pdftest::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ::unsetenv("SOURCE_DATE_EPOCH");
  }
  // Files in the output folder other than the given ones.
  int StrayFiles(const fs::path& folder, int expected) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      (void)entry;
      ++count;
    }
    return count - expected;
  }
  // Open descriptors of temporary stream files in this process.
  static int OpenTempFiles() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const auto target = fs::read_symlink(entry.path(), error);
      // A descriptor that cannot be read, such as the one the iterator itself holds, is skipped.
      if (!error && target.filename().string().find("~pdftemp-") == 0) ++count;
    }
    return count;
  }
  // A builder whose document holds a few large pictures.
  static std::unique_ptr<TPDFBuilder> BigDocument() {
    auto builder = std::make_unique<TPDFBuilder>();
    // Three 300 x 300 uncompressed colour pages, each with 270 000 bytes of samples, far beyond
    // the 64 KiB limit used below. The test expects one open temporary file per picture.
    for (int page = 0; page < 3; ++page) {
      builder->NewPage(300, 300);
      builder->AddImage(0, 0, 0, 0, pdftest::ColourPicture(300, 300, page), 0, 1,
                        Compression::None);
    }
    return builder;
  }
};

TEST_F(SaveToFile, ReplacesAnExistingFileWithTheWholeDocument) {
  const fs::path out = Folder() / "out" / "doc.pdf";
  fs::create_directories(out.parent_path());
  pdftest::WriteFile(out, "old contents");
  // Non-default rights (rw-r-----) so the test can see that they survive the replacement.
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    TPDFBuilder builder;
    builder.NewPage(100, 100);
    TPDFInfoTexts info;
    info.title = "T";
    builder.SaveToFile(out, info, 0);
  }
  const std::string pdf = pdftest::ReadFile(out);
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  std::size_t dates = 0;
  // at moves one past each hit, so every occurrence is counted exactly once.
  for (std::size_t at = 0; (at = pdf.find("/CreationDate", at)) != std::string::npos; ++at) ++dates;
  EXPECT_EQ(dates, 1u) << "the information is set once";
  EXPECT_EQ(StrayFiles(out.parent_path(), 1), 0) << "no temporary file left beside it";
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "the replaced file keeps its rights";
}

TEST_F(SaveToFile, FileThatCannotBeCreatedNamesPathAndReason) {
  const fs::path out = Folder() / "missing" / "doc.pdf";
  TPDFBuilder builder;
  try {
    builder.SaveToFile(out, {}, 0);
    // FAIL returns from the test, so the folder check below runs only after the expected
    // exception.
    FAIL() << "saved into a missing folder";
  } catch (const std::runtime_error& error) {
    // The whole message is fixed: the quoted path, then the system's text for ENOENT.
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + out.string() + "\". " + std::strerror(ENOENT));
  }
  // SaveToFile must not create the missing folder.
  EXPECT_FALSE(fs::exists(out.parent_path()));
}

TEST_F(SaveToFile, FailedWriteLeavesTheOldFileAndNoTemporaryFiles) {
  const fs::path out = Folder() / "out" / "doc.pdf";
  fs::create_directories(out.parent_path());
  pdftest::WriteFile(out, "old contents");
  const int open_before = OpenTempFiles();
  {
    auto builder = BigDocument();
    EXPECT_EQ(OpenTempFiles(), open_before + 3);
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which would end the process. With the signal ignored,
    // the write fails with EFBIG instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_limit;
    // Only the soft limit is lowered, to 65 536 bytes, so restoring old_limit afterwards is
    // allowed.
    limit.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      builder->SaveToFile(out, {}, 0);
      // ADD_FAILURE rather than FAIL, so the limit and the signal handler are still restored
      // below.
      ADD_FAILURE() << "the write did not fail";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(out.string()), std::string::npos) << error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
  }
  EXPECT_EQ(pdftest::ReadFile(out), "old contents");
  EXPECT_EQ(StrayFiles(out.parent_path(), 1), 0);
  // Both views are checked: no descriptor is left open, and no ~pdftemp- name is left in TMPDIR.
  EXPECT_EQ(OpenTempFiles(), open_before) << "destroying the builder frees its temporary files";
  EXPECT_EQ(PdfTempFiles(), 0);
}

}  // namespace
}  // namespace velliro
