/*
 * Reports, before a run, why the PDF could not be written: it refuses a folder as the output,
 * requires the parent folder to exist and be a folder, then creates and removes a probe file
 * there.
 */
#include "layout/core/output_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace velliro {

std::string OutputFolderProblem(const std::filesystem::path& output) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(output, ec)) return std::generic_category().message(EISDIR);
  // A bare name such as "out.pdf" has no parent path, so the current folder is checked.
  const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
  const fs::file_status status = fs::status(folder, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(status)) return std::generic_category().message(ENOTDIR);
  // Permission bits do not tell everything (read-only mounts, ACLs): create a file.
  std::string probe = (folder / ".velliro-write-check-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::generic_category().message(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace velliro
