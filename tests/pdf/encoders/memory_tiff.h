// A TIFF file held in a byte vector, for libtiff's TIFFClientOpen. Header-only so the
// benchmark and the fuzz targets can use it as well.
#pragma once
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velliro::testing {

// Holds the file in bytes_ with one cursor, position_, shared by reads and writes. TIFFClientOpen
// gets this object as its handle, so the object must outlive any TIFF it opens.
class MemoryTiff {
 public:
  // mode "w" starts empty; "r" reads bytes given before with Bytes().
  TIFF* Open(const char* mode) {
    // Rewinding lets a file that was just written be read from its start.
    position_ = 0;
    return TIFFClientOpen("memory", mode, static_cast<thandle_t>(this), &Read, &Write, &Seek,
                          &Close, &Size, &Map, &Unmap);
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  static MemoryTiff& Self(thandle_t handle) { return *static_cast<MemoryTiff*>(handle); }

  static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryTiff& self = Self(handle);
    // A cursor past the end leaves 0 bytes available, so Read returns 0 instead of reading out of
    // range.
    const auto available =
        self.bytes_.size() - std::min<std::size_t>(self.position_, self.bytes_.size());
    const auto n = std::min(static_cast<std::size_t>(size), available);
    if (n > 0) std::memcpy(buffer, self.bytes_.data() + self.position_, n);
    self.position_ += n;
    return static_cast<tmsize_t>(n);
  }
  static tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryTiff& self = Self(handle);
    const auto n = static_cast<std::size_t>(size);
    // Writing past the end grows the vector, which zero-fills any gap left by a seek.
    if (self.position_ + n > self.bytes_.size()) self.bytes_.resize(self.position_ + n);
    std::memcpy(self.bytes_.data() + self.position_, buffer, n);
    self.position_ += n;
    return size;
  }
  static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    MemoryTiff& self = Self(handle);
    std::size_t base = 0;
    if (whence == SEEK_CUR) base = self.position_;
    if (whence == SEEK_END) base = self.bytes_.size();
    // There is no range check: the cursor may lie past the end, where Read returns 0 and Write
    // extends the file.
    self.position_ = base + static_cast<std::size_t>(offset);
    return static_cast<toff_t>(self.position_);
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t handle) { return static_cast<toff_t>(Self(handle).bytes_.size()); }
  // Reporting no mapping makes libtiff read through Read.
  static int Map(thandle_t, void**, toff_t*) { return 0; }
  static void Unmap(thandle_t, void*, toff_t) {}

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace velliro::testing
