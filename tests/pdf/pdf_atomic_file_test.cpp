// The file being saved has no name in the target folder until it is complete, and
// temporary files a killed save left there long ago are cleared away.
#include "pdf/pdf_atomic_file.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <ostream>
#include <set>
#include <string>

#include "pdf_test_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void Age(const fs::path& file, int hours) {
  const std::time_t then = std::time(nullptr) - hours * 3600;
  const utimbuf times{then, then};
  ::utime(file.c_str(), &times);
}

class AtomicFile : public pdftest::TempFolderTest {};

TEST_F(AtomicFile, NoNameUntilCompleteAndStaleTemporariesCleared) {
  const fs::path folder = Folder() / "out";
  fs::create_directories(folder);
  const fs::path target = folder / "doc.pdf";
  const std::set<std::string> before = {
      ".doc.pdf.0123abcd.tmp",    // ours, two days old: removed
      ".other.pdf.89abcdef.tmp",  // ours for another file, two days old: removed
      ".doc.pdf.fedcba98.tmp",    // ours, an hour old: maybe still being written
      "notes.tmp",                // not ours
      ".doc.pdf.XYZ.tmp",         // not ours
  };
  for (const std::string& name : before) pdftest::WriteFile(folder / name, "x");
  for (const char* name :
       {".doc.pdf.0123abcd.tmp", ".other.pdf.89abcdef.tmp", "notes.tmp", ".doc.pdf.XYZ.tmp"}) {
    Age(folder / name, 48);
  }
  Age(folder / ".doc.pdf.fedcba98.tmp", 1);

  {
    TPDFAtomicFile file(target);
    std::ostream out(&file);
    out << "%PDF-1.4 new";
    out.flush();
    const std::set<std::string> during = Names(folder);
    EXPECT_EQ(during,
              (std::set<std::string>{".doc.pdf.fedcba98.tmp", "notes.tmp", ".doc.pdf.XYZ.tmp"}))
        << "nothing of the new file is visible while it is written";
    file.Commit();
  }
  EXPECT_EQ(pdftest::ReadFile(target), "%PDF-1.4 new");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"doc.pdf", ".doc.pdf.fedcba98.tmp", "notes.tmp",
                                                  ".doc.pdf.XYZ.tmp"}));
}

}  // namespace
}  // namespace velliro
