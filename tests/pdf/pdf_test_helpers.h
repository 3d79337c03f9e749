// Shared helpers of the PDF writer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "imaging/picture_bitmap.h"
#include "pdf/pdf_object.h"

namespace velliro::pdftest {

// Fails with the first differing offset and the bytes around it in hex.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

// The bytes an object writes.
std::string Written(const TPDFObject& object);

// A fresh folder for one test, removed at the end; TMPDIR points into it, so the
// temporary files of the test can be counted.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path TmpDir() const { return folder_ / "tmp"; }
  // Number of ~pdftemp-* names in TMPDIR.
  int PdfTempFiles() const;

 private:
  std::filesystem::path folder_;
  std::string old_tmpdir_;
  bool had_tmpdir_ = false;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Runs a shell command; returns its exit status and puts stdout and stderr in output.
int RunCommand(const std::string& command, std::string* output = nullptr);

// Deterministic test pictures with some structure (edges, gradients, noise).
TPictureBitmap BilevelPicture(int width, int height, unsigned seed);
TPictureBitmap ColourPicture(int width, int height, unsigned seed);

}  // namespace velliro::pdftest
