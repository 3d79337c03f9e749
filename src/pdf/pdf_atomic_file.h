// Writes a file beside its target and puts it in place only when it is complete, so a
// failed save never destroys the user's old file.
#pragma once

#include <filesystem>
#include <streambuf>
#include <vector>

namespace velliro {

class TPDFAtomicFile : public std::streambuf {
 public:
  // Creates the temporary file in target's folder, without a name where the system
  // allows it (it gets one once complete), and removes temporary files of ours there that
  // are older than a day. Throws std::runtime_error
  // "Cannot create file \"<target>\". <system error>" when it cannot.
  explicit TPDFAtomicFile(std::filesystem::path target);
  // Removes the temporary file unless Commit succeeded.
  ~TPDFAtomicFile() override;
  TPDFAtomicFile(const TPDFAtomicFile&) = delete;
  TPDFAtomicFile& operator=(const TPDFAtomicFile&) = delete;

  // Flushes, syncs to disk and renames over the target. Throws on failure.
  void Commit();
  // Empty while the temporary file has no name.
  const std::filesystem::path& TemporaryName() const { return temporary_; }
  // Throws the system's reason when a write has failed; does nothing otherwise.
  void ThrowIfWriteFailed() const;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;

 private:
  bool Flush();
  bool LinkNameless();
  [[noreturn]] void Fail(const char* what, int error) const;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::int64_t flushed_ = 0;  // bytes already handed to the system
  int write_error_ = 0;       // errno of the first failed write
  bool committed_ = false;
};

}  // namespace velliro
