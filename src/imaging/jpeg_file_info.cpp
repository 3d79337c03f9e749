/*
 * Checks a JPEG held in memory, marker by marker from start of image to end of image, and gathers
 * the frame size, component count, coding mode, Adobe flag, EXIF orientation and joined ICC
 * profile into a TJpegFileInfo. InspectJpeg drives the walk: each segment's length moves the
 * cursor, and after a start-of-scan it searches the coded bytes for the next real marker.
 * ExifOrientation reads IFD0 of the first Exif APP1 block, in the TIFF block's own byte order. Any
 * structural problem ends the walk with nullopt rather than a partial result.
 */
#include "imaging/jpeg_file_info.h"

#include <cstring>
#include <map>

namespace velliro {
namespace {

// Reads two bytes as a value from 0 to 65535, with little choosing the low byte first; bytes 0x01
// 0x02 give 0x0201 when little and 0x0102 otherwise.
int Get16(const std::uint8_t* p, bool little) {
  return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
}

// The top byte is shifted as uint32 so that its high bit never lands in a signed int.
std::uint32_t Get32(const std::uint8_t* p, bool little) {
  return little ? static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) |
                      static_cast<std::uint32_t>(p[3]) << 24
                : static_cast<std::uint32_t>(p[0]) << 24 |
                      static_cast<std::uint32_t>(p[1] << 16 | p[2] << 8 | p[3]);
}

}  // namespace

int ExifOrientation(const std::uint8_t* tiff, std::size_t size) {
  // Anything shorter than the byte order, the mark and the first offset counts as upright.
  if (size < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  if (Get16(tiff + 2, little) != 42) return 1;
  const std::uint32_t ifd = Get32(tiff + 4, little);
  // The two-byte entry count must fit; size is at least 8 here, so size - 2 cannot wrap.
  if (ifd > size - 2) return 1;
  const int count = Get16(tiff + ifd, little);
  for (int i = 0; i < count; ++i) {
    // Entries are 12 bytes each: tag, type, count, then the value field, whose first two bytes
    // hold a SHORT.
    const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
    // A directory that runs past the data ends the search quietly, giving 1.
    if (entry + 12 > size) break;
    if (Get16(tiff + entry, little) != 0x0112) continue;
    if (Get16(tiff + entry + 2, little) != 3) return 1;  // must be a SHORT
    const int value = Get16(tiff + entry + 8, little);
    // Values outside 1..8 are treated as upright.
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

std::optional<TJpegFileInfo> InspectJpeg(const std::uint8_t* data, std::size_t size) {
  // Needs the start-of-image pair and at least two more bytes for the first marker.
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  TJpegFileInfo info;
  bool have_frame = false;
  bool have_scan = false;
  bool have_exif = false;
  // Pieces are keyed by their sequence number, so a repeated number replaces the earlier piece.
  std::map<int, std::string> icc_pieces;
  int icc_count = 0;
  std::size_t at = 2;
  while (true) {
    // A marker: 0xFF, any fill bytes 0xFF, then its code.
    if (at >= size || data[at] != 0xFF) return std::nullopt;
    while (at < size && data[at] == 0xFF) ++at;
    if (at >= size) return std::nullopt;
    const int marker = data[at++];
    // End of image is valid only after a frame header and at least one scan; data_end points just
    // past the marker, so any trailing bytes are left out.
    if (marker == 0xD9) {
      if (!have_frame || !have_scan) return std::nullopt;
      info.data_end = at;
      break;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0xD8 || marker == 0x00) {
      return std::nullopt;  // no restart or start marker belongs here
    }
    // Every other marker carries a big-endian length that counts its own two bytes; segment leaves
    // them out.
    if (at + 2 > size) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(Get16(data + at, false));
    if (length < 2 || at + length > size) return std::nullopt;
    const std::uint8_t* segment = data + at + 2;
    const std::size_t segment_size = length - 2;
    at += length;

    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // Baseline, extended and progressive Huffman only.
      if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) return std::nullopt;
      // A second frame header, or one too short for precision, size and component count, is
      // refused.
      if (have_frame || segment_size < 6) return std::nullopt;
      if (segment[0] != 8) return std::nullopt;
      info.height = Get16(segment + 1, false);
      info.width = Get16(segment + 3, false);
      info.components = segment[5];
      info.progressive = marker == 0xC2;
      if (info.width == 0 || info.height == 0) return std::nullopt;
      if (info.components != 1 && info.components != 3 && info.components != 4) return std::nullopt;
      // Each component needs three bytes of specification, so 3 components need at least 15 bytes.
      if (segment_size < 6 + 3 * static_cast<std::size_t>(info.components)) return std::nullopt;
      have_frame = true;
    } else if (marker == 0xCC || marker == 0xDC) {
      return std::nullopt;  // arithmetic conditioning, or a height given after the scan
    } else if (marker == 0xE1 && !have_exif && segment_size >= 6 &&
               std::memcmp(segment, "Exif\0\0", 6) == 0) {
      have_exif = true;
      info.orientation = ExifOrientation(segment + 6, segment_size - 6);
    } else if (marker == 0xE2 && segment_size > 14 &&
               std::memcmp(segment, "ICC_PROFILE\0", 12) == 0) {
      // Byte 12 is this piece's number and byte 13 the total; the total of the last piece read is
      // the one used.
      icc_count = segment[13];
      icc_pieces[segment[12]].assign(reinterpret_cast<const char*>(segment + 14),
                                     segment_size - 14);
    } else if (marker == 0xEE && segment_size >= 12 && std::memcmp(segment, "Adobe", 5) == 0) {
      info.adobe = true;
    } else if (marker == 0xDA) {
      // A scan before any frame header is refused.
      if (!have_frame) return std::nullopt;
      have_scan = true;
      // Coded data up to the next marker that is neither a stuffed 0xFF nor a restart.
      while (true) {
        const void* found = std::memchr(data + at, 0xFF, size - at);
        if (!found) return std::nullopt;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
        if (at + 1 >= size) return std::nullopt;
        const int next = data[at + 1];
        // A stuffed 0x00 or a restart marker belongs to the coded data and is skipped with two
        // bytes; a fill 0xFF moves one byte, so the byte after it is looked at again. When the
        // loop ends, at rests on the 0xFF of the next marker, which the outer loop expects.
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
          at += next == 0xFF ? 1 : 2;
          continue;
        }
        break;
      }
    }
  }
  // A profile counts only when every piece is there, numbered 1..count.
  if (icc_count > 0 && static_cast<int>(icc_pieces.size()) == icc_count &&
      icc_pieces.begin()->first == 1 && icc_pieces.rbegin()->first == icc_count) {
    // Keys are unique and sorted, so a size of count with 1 first and count last means exactly
    // 1..count: pieces 1, 2, 3 with a total of 3 are joined in order, while 1 and 3 alone give no
    // profile.
    for (const auto& [index, piece] : icc_pieces) info.icc += piece;
  }
  return info;
}

}  // namespace velliro
