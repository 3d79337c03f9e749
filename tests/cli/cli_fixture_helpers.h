// Pictures on disk and runs of the velliro-cli program for the command-line tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velliro::test {

namespace fs = std::filesystem;

// A fresh folder under the temp folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A colourful picture in the format of the file's extension (jpg, png, tif...).
void WritePicture(const fs::path& file, int width, int height);
// A TIFF of several grey pages.
void WritePagedTiff(const fs::path& file, int pages, int width, int height);
void WriteBytes(const fs::path& file, const std::string& bytes);
std::string ReadBytes(const fs::path& file);

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs a program with these arguments (no shell), standard input empty.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args);
// The velliro-cli of this build.
ProgramRun RunCli(const std::vector<std::string>& args);

}  // namespace velliro::test
