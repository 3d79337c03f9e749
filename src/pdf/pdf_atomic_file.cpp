/*
 * Buffers output in memory, writes it to a temporary file in the target's folder, and on Commit
 * flushes, syncs, names the file if it was opened nameless and renames it over the target. The
 * constructor first clears stale temporaries of ours, then tries an unnamed O_TMPFILE file where
 * /proc/self/fd is reachable, falling back to a random dot-name created with O_EXCL. The stream
 * hooks never throw: a failed write is kept in write_error_, which ThrowIfWriteFailed and Commit
 * turn into an exception. The destructor unlinks the temporary unless Commit got through the
 * rename.
 */
#include "pdf/pdf_atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velliro {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string RandomSuffix() {
  static constexpr char kHex[] = "0123456789abcdef";
  // Seeded once per thread; each hex digit takes the low four bits of one draw, giving the eight
  // lowercase hex characters that IsOurTemporaryName expects.
  thread_local std::mt19937 engine{std::random_device{}()};
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kHex[engine() & 0x0F];
  return suffix;
}

// ".NAME.xxxxxxxx.tmp", the names this class gives its temporary files.
bool IsOurTemporaryName(const std::string& name) {
  // regex_match needs the whole name to match, so a name such as ".a.pdf.1234abcd.tmp.bak" is left
  // alone.
  static const std::regex kPattern(R"(\..+\.[0-9a-f]{8}\.tmp)");
  return std::regex_match(name, kPattern);
}

// Temporary files of ours that a killed save left in the folder more than a day ago.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  const auto now = std::chrono::system_clock::now();
  std::error_code error;
  // The first iteration error ends the loop quietly, so an unreadable folder only skips the
  // cleanup.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsOurTemporaryName(name)) continue;
    // lstat does not follow symlinks, so only regular files owned by the effective user are ever
    // unlinked.
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
    if (now - modified > std::chrono::hours(24)) ::unlink(it->path().c_str());
  }
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  // A bare name such as "out.pdf" has an empty parent, which open and directory_iterator could not
  // use.
  return folder.empty() ? "." : folder;
}

}  // namespace

TPDFAtomicFile::TPDFAtomicFile(std::filesystem::path target)
    : target_(std::move(target)), buffer_(kBufferSize) {
  // Keep the rights of a file being replaced; a new file gets the usual ones (umask).
  mode_t mode = 0666;
  struct stat existing {};
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  if (::stat(target_.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

  const std::filesystem::path folder = FolderOf(target_);
  RemoveStaleTemporaries(folder);
  // Without a name until it is complete, so a killed save leaves nothing behind.
  // It is named later through /proc, so only where /proc is there.
  if (::access("/proc/self/fd", X_OK) == 0) {
    // If the kernel or filesystem refuses O_TMPFILE, fd_ stays negative and the named fallback
    // below runs.
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  }
  if (fd_ >= 0) {
    // open applies the umask to mode; fchmod sets a copied mode exactly, while 0666 keeps the
    // umask's result.
    if (mode != 0666) ::fchmod(fd_, mode);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return;
  }
  for (int attempt = 0;; ++attempt) {
    temporary_ = folder / ("." + target_.filename().string() + "." + RandomSuffix() + ".tmp");
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0) break;
    // Only a name clash retries. After any other error, or about a hundred clashes, temporary_ is
    // cleared so the destructor cannot unlink a file it did not create.
    if (errno != EEXIST || attempt > 100) {
      const int error = errno;
      temporary_.clear();
      throw std::runtime_error("Cannot create file \"" + target_.string() + "\". " +
                               std::strerror(error));
    }
  }
  if (mode != 0666) ::fchmod(fd_, mode);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Gives the nameless file its temporary name in the target's folder, now that it is complete.
bool TPDFAtomicFile::LinkNameless() {
  const std::filesystem::path folder = FolderOf(target_);
  const std::string handle = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt <= 100; ++attempt) {
    temporary_ = folder / ("." + target_.filename().string() + "." + RandomSuffix() + ".tmp");
    // AT_SYMLINK_FOLLOW makes linkat resolve the /proc link to the open inode, giving it a name.
    if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) break;
  }
  temporary_.clear();
  return false;
}

TPDFAtomicFile::~TPDFAtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool TPDFAtomicFile::Flush() {
  const char* data = pbase();
  std::size_t count = static_cast<std::size_t>(pptr() - pbase());
  // EINTR retries the write; any other error is recorded and ends the loop, and the unwritten rest
  // is dropped when the buffer is reset below.
  while (count > 0 && write_error_ == 0) {
    const ssize_t written = ::write(fd_, data, count);
    if (written < 0) {
      if (errno != EINTR) write_error_ = errno;
      continue;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
    flushed_ += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return write_error_ == 0;
}

TPDFAtomicFile::int_type TPDFAtomicFile::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  // overflow(eof) only flushes and reports success with a value that is not eof.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize TPDFAtomicFile::xsputn(const char* bytes, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    // On a failed flush the short count tells the ostream that not everything was written.
    if (pptr() == epptr() && !Flush()) break;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize take = std::min(room, count - done);
    std::memcpy(pptr(), bytes + done, static_cast<std::size_t>(take));
    pbump(static_cast<int>(take));
    done += take;
  }
  return done;
}

int TPDFAtomicFile::sync() { return Flush() ? 0 : -1; }

TPDFAtomicFile::pos_type TPDFAtomicFile::seekoff(off_type offset, std::ios_base::seekdir dir,
                                                 std::ios_base::openmode which) {
  // Only a tellp-style query works: 65536 bytes flushed plus 10 buffered gives 65546. Every other
  // seek returns -1.
  if (offset == 0 && dir == std::ios_base::cur && (which & std::ios_base::out)) {
    return pos_type(off_type(flushed_ + (pptr() - pbase())));
  }
  return pos_type(off_type(-1));
}

void TPDFAtomicFile::Fail(const char* what, int error) const {
  throw std::runtime_error(std::string(what) + " \"" + target_.string() + "\". " +
                           std::strerror(error));
}

void TPDFAtomicFile::ThrowIfWriteFailed() const {
  if (write_error_ != 0) Fail("Cannot write file", write_error_);
}

void TPDFAtomicFile::Commit() {
  if (!Flush()) Fail("Cannot write file", write_error_);
  if (::fsync(fd_) != 0) Fail("Cannot write file", errno);
  // The nameless file gets a name only after fsync, so a crash before this point leaves nothing in
  // the folder.
  if (temporary_.empty() && !LinkNameless()) Fail("Cannot create file", errno);
  const int closed = ::close(fd_);
  // Reset before the check so the destructor never closes the descriptor a second time.
  fd_ = -1;
  if (closed != 0) Fail("Cannot write file", errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("Cannot replace file", errno);
  // Set only after the rename, so any earlier failure lets the destructor remove the temporary.
  committed_ = true;
  // Make the rename itself durable; a failure here loses nothing already written.
  const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace velliro
