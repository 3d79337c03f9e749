#include "pdf/pdf_temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace velliro {
namespace {

// Images may be encoded on several threads at once, so each thread draws its own names.
std::uint32_t RandomNameNumber() {
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::uint32_t> pick(0, 0x7FFFFFFE);
  return pick(engine);
}

std::string NameFor(std::uint32_t number) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name = "~pdftemp-";
  for (int shift = 28; shift >= 0; shift -= 4) name += kHex[(number >> shift) & 0x0F];
  return name + ".tmp";
}

}  // namespace

std::filesystem::path TPDFTempFile::Folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  return "/tmp";
}

TPDFTempFile::TPDFTempFile() {
  const std::filesystem::path folder = Folder();
  for (;;) {
    name_ = folder / NameFor(RandomNameNumber());
    // O_EXCL with O_NOFOLLOW: never open an existing file nor follow a planted link.
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ >= 0) break;
    if (errno != EEXIST) throw std::runtime_error("Unable to create " + name_.string());
  }
  // The open descriptor keeps the data; nothing stays on disk after close or a crash.
  ::unlink(name_.c_str());
}

TPDFTempFile::~TPDFTempFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TPDFTempFile::Append(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd_, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("Unable to write " + name_.string() + ": " + std::strerror(errno));
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

void TPDFTempFile::CopyTo(std::ostream& out, std::size_t count) const {
  std::vector<char> buffer(std::min<std::size_t>(count, 1 << 20));
  off_t offset = 0;
  while (count > 0) {
    const ssize_t got = ::pread(fd_, buffer.data(), std::min(buffer.size(), count), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      throw std::runtime_error("Unable to read " + name_.string() + ": " +
                               (got < 0 ? std::strerror(errno) : "file is shorter than written"));
    }
    out.write(buffer.data(), got);
    offset += got;
    count -= static_cast<std::size_t>(got);
  }
}

}  // namespace velliro
