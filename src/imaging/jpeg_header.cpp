/*
 * Reads a JPEG file's markers from disk up to its first frame header, skipping other segments by
 * their lengths, and collects the size, component count, EXIF orientation, EXIF preview and
 * whether an ICC profile is present. ReadJpegHeader walks the markers and passes the body of the
 * first Exif APP1 block to ReadExifBlock. ReadExifBlock reads through a TiffView, which keeps a
 * reference to the block's bytes, so the string must outlive the view. IFD0 gives the orientation,
 * and IFD1 gives the offset and length of the preview, which is kept only when it lies wholly
 * inside the block and starts as a JPEG.
 */
#include "imaging/jpeg_header.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace velliro {
namespace {

// Reads a TIFF structure (the body of an EXIF block) in its own byte order; every read is
// bounds-checked, since the block comes from the file as it is.
class TiffView {
 public:
  // Blocks under eight bytes, or with neither byte-order header, stay invalid; one compare checks
  // the byte order and the TIFF mark together.
  TiffView(const std::string& data) : data_(data) {
    if (data.size() < 8) return;
    if (data.compare(0, 4, "II*\0", 4) == 0) {
      little_ = true;
      valid_ = true;
    } else if (data.compare(0, 4, "MM\0*", 4) == 0) {
      valid_ = true;
    }
  }
  bool Valid() const { return valid_; }
  // A read that would run past the end fails and leaves out unchanged.
  bool U16(std::size_t at, unsigned& out) const {
    if (at + 2 > data_.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + at);
    out = little_ ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
    return true;
  }
  bool U32(std::size_t at, std::uint32_t& out) const {
    if (at + 4 > data_.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + at);
    out = little_ ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24
                  : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                        std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    return true;
  }
  // The value of a SHORT or LONG entry of the directory at ifd; false when absent.
  bool Entry(std::uint32_t ifd, unsigned tag, std::uint32_t& value) const {
    // Only the first entry with the tag decides: any type other than SHORT or LONG, or a read past
    // the end, gives false.
    unsigned count = 0;
    if (!U16(ifd, count)) return false;
    for (unsigned i = 0; i < count; ++i) {
      const std::size_t at = ifd + 2 + 12 * std::size_t{i};
      unsigned entry_tag = 0, type = 0;
      if (!U16(at, entry_tag) || !U16(at + 2, type)) return false;
      if (entry_tag != tag) continue;
      if (type == 3) {
        unsigned v = 0;
        if (!U16(at + 8, v)) return false;
        value = v;
        return true;
      }
      if (type == 4) return U32(at + 8, value);
      return false;
    }
    return false;
  }
  // Offset of the directory after the one at ifd; 0 when none.
  std::uint32_t Next(std::uint32_t ifd) const {
    unsigned count = 0;
    std::uint32_t next = 0;
    // The next-directory offset follows the last of count 12-byte entries; with 2 entries at ifd 8
    // it is read at 8 + 2 + 24 = 34.
    if (!U16(ifd, count) || !U32(ifd + 2 + 12 * std::size_t{count}, next)) return 0;
    return next;
  }

 private:
  const std::string& data_;
  bool little_ = false;
  bool valid_ = false;
};

}  // namespace

void ReadExifBlock(const std::string& tiff, TJpegHeader& header) {
  const TiffView view(tiff);
  std::uint32_t ifd0 = 0;
  // An IFD0 offset below 8 would point back into the header.
  if (!view.Valid() || !view.U32(4, ifd0) || ifd0 < 8) return;
  std::uint32_t orientation = 1;
  // An orientation outside 1..8 leaves the header's value as it was.
  if (view.Entry(ifd0, 0x0112, orientation) && orientation >= 1 && orientation <= 8) {
    header.orientation = static_cast<int>(orientation);
  }
  const std::uint32_t ifd1 = view.Next(ifd0);
  // 0 means there is no IFD1; an offset pointing back at IFD0 itself is refused as well.
  if (ifd1 < 8 || ifd1 == ifd0) return;
  std::uint32_t offset = 0, length = 0;
  // Tags 0x0201 and 0x0202 give the preview's offset and length within this block.
  if (!view.Entry(ifd1, 0x0201, offset) || !view.Entry(ifd1, 0x0202, length)) return;
  // length is compared with size - offset so the sum cannot overflow; at least 4 bytes keeps the
  // two-byte check below in range.
  if (length < 4 || offset >= tiff.size() || length > tiff.size() - offset) return;
  if (static_cast<unsigned char>(tiff[offset]) != 0xFF ||
      static_cast<unsigned char>(tiff[offset + 1]) != 0xD8) {
    return;
  }
  header.exif_thumbnail = tiff.substr(offset, length);
}

namespace {

// Lossless, hierarchical and arithmetic frames count here too, since only their size fields are
// read.
bool IsFrameMarker(int marker) {
  // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<TJpegHeader> ReadJpegHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char soi[2] = {};
  if (!in.read(reinterpret_cast<char*>(soi), 2) || soi[0] != 0xFF || soi[1] != 0xD8) {
    return std::nullopt;
  }
  TJpegHeader header;
  bool exif_seen = false;
  for (;;) {
    int byte = in.get();
    // Every segment must start exactly at a 0xFF; stray bytes between segments end the read.
    if (byte != 0xFF) return std::nullopt;
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();  // fill bytes
    // End of image or a start of scan before any frame header means there is no header.
    if (marker == EOF || marker == 0xD9 || marker == 0xDA) return std::nullopt;
    // Restart and TEM markers carry no length and are passed over.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    unsigned char len_bytes[2];
    if (!in.read(reinterpret_cast<char*>(len_bytes), 2)) return std::nullopt;
    // The stored length includes its own two bytes.
    const int length = (len_bytes[0] << 8 | len_bytes[1]) - 2;
    if (length < 0) return std::nullopt;
    if (IsFrameMarker(marker)) {
      unsigned char sof[6];
      // Only precision, height, width and component count are read; the function returns at the
      // first frame header, so markers after it, an Exif block included, are never seen.
      if (length < 6 || !in.read(reinterpret_cast<char*>(sof), 6)) return std::nullopt;
      header.height = sof[1] << 8 | sof[2];
      header.width = sof[3] << 8 | sof[4];
      header.components = sof[5];
      if (header.width <= 0 || header.height <= 0) return std::nullopt;
      return header;
    }
    // exif_seen is set only on a real Exif match, so an earlier APP1 of another kind does not hide
    // a later Exif block; an APP2 with the ICC mark only sets a flag.
    if ((marker == 0xE1 && !exif_seen) || marker == 0xE2) {
      std::string body(static_cast<std::size_t>(length), '\0');
      if (!in.read(body.data(), length)) return std::nullopt;
      if (marker == 0xE1 && body.compare(0, 6, "Exif\0\0", 6) == 0) {
        exif_seen = true;
        ReadExifBlock(body.substr(6), header);
      } else if (marker == 0xE2 && body.compare(0, 12, "ICC_PROFILE\0", 12) == 0) {
        header.has_icc_profile = true;
      }
      continue;
    }
    in.seekg(length, std::ios::cur);
    if (!in) return std::nullopt;
  }
}

}  // namespace velliro
