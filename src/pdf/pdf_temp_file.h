// Anonymous temporary files that hold spilled stream data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace velliro {

// A file "~pdftemp-XXXXXXXX.tmp" in the temp folder (TMPDIR honoured), created
// exclusively with owner-only rights. On POSIX its name is removed at once, so nothing
// is left behind even if the process dies; closing the file frees it.
class TPDFTempFile {
 public:
  // Throws std::runtime_error("Unable to create <full name>") when creation fails.
  TPDFTempFile();
  ~TPDFTempFile();
  TPDFTempFile(const TPDFTempFile&) = delete;
  TPDFTempFile& operator=(const TPDFTempFile&) = delete;

  void Append(const std::uint8_t* bytes, std::size_t count);
  // Copies the first count bytes of the file to out.
  void CopyTo(std::ostream& out, std::size_t count) const;
  const std::filesystem::path& Name() const { return name_; }

  // The folder that temporary files go to.
  static std::filesystem::path Folder();

 private:
  int fd_ = -1;
  std::filesystem::path name_;
};

}  // namespace velliro
