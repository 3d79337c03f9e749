/*
 * Helpers for the command-line tests that make folders and pictures and run programs. Pictures are
 * drawn with libvips, which StartVips starts on the first call that draws and never again.
 * RunProgram starts a program found on PATH with standard input empty and its two output streams
 * sent to files in a private temporary folder. Once the program has exited, the files are read
 * back into a ProgramRun, and the temporary folder is removed with everything in it when the call
 * returns.
 */
#include "cli_fixture_helpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vips/vips8>

extern char** environ;

namespace velliro::test {
namespace {

void StartVips() {
  // A function-local static is initialised once, on the first call, and later calls skip the
  // lambda; if VIPS_INIT fails, the exception leaves the static uninitialised, so the next call
  // tries again.
  static const bool started = [] {
    if (VIPS_INIT("cli_tests") != 0) throw std::runtime_error("vips did not start");
    return true;
  }();
  (void)started;
}

// Red rising to the right, green downwards, blue constant: no two corners alike.
vips::VImage Colourful(int width, int height) {
  // Band 0 of xyz holds each pixel's x and band 1 its y, so red grows from 0 to just under 255
  // across the width and green grows the same way down the height.
  vips::VImage xy = vips::VImage::xyz(width, height);
  vips::VImage red = xy[0] * (255.0 / width);
  vips::VImage green = xy[1] * (255.0 / height);
  vips::VImage blue = vips::VImage::black(width, height) + 96;
  return red.bandjoin(green)
      .bandjoin(blue)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "velliro-cli-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer itself and creates the folder with mode 0700, so the
  // changed string is the path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ignored);
}

void WritePicture(const fs::path& file, int width, int height) {
  StartVips();
  Colourful(width, height).write_to_file(file.c_str());
}

void WritePagedTiff(const fs::path& file, int pages, int width, int height) {
  StartVips();
  // A single grey ramp over the full height of all pages, so each page gets a different band of
  // grey.
  vips::VImage tall = (vips::VImage::xyz(width, height * pages)[1] * (255.0 / (height * pages)))
                          .cast(VIPS_FORMAT_UCHAR)
                          .copy();
  // page-height tells tiffsave to cut the tall image into pages of this height.
  tall.set("page-height", height);
  tall.tiffsave(file.c_str());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
  TempFolder capture;
  const fs::path out_file = capture / "out";
  const fs::path err_file = capture / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output goes to files rather than pipes, so a program that writes a lot cannot block while this
  // process waits for it before reading.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp searches PATH, which is how plain names such as pdfinfo and qpdf are found.
  const int spawn_error =
      posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(pid, &status, 0);

  ProgramRun run;
  // A program killed by a signal reports 128 plus the signal number, as a shell would.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadBytes(out_file);
  run.err = ReadBytes(err_file);
  return run;
}

ProgramRun RunCli(const std::vector<std::string>& args) {
  // The path of the built program is fixed at compile time from the build folder.
  return RunProgram(VELLIRO_BINARY_DIR "/src/velliro-cli", args);
}

}  // namespace velliro::test
