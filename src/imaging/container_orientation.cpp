/*
 * Finds the EXIF-style orientation for JPEG XL and HEIF-family files by reading their container
 * bytes. ContainerOrientation checks the first 16 bytes: JPEG XL gives 1, other unrecognised files
 * give no answer. For HEIF brands, ReadHeifFacts walks the box tree in the first 4 MB. It finds
 * the primary item in pitm, looks for irot or imir among its properties through ipma and ipco,
 * locates the Exif item through iinf and iloc, and reads the orientation from that block. A
 * container rotation or mirror makes the answer 1 whatever the Exif data says.
 */
#include "imaging/container_orientation.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/jpeg_file_info.h"

namespace velliro {
namespace {

// Box walking over bytes held in memory; every read is checked against the end.
struct Reader {
  const std::uint8_t* data;
  // The end limit within data, not a length counted from at.
  std::size_t size;
  std::size_t at = 0;
  // Once false it stays false, so callers check it once after a run of reads.
  bool ok = true;

  // Big-endian: bytes 00 00 01 02 read as 4 give 258. Get(0) returns 0 without moving, which is
  // how iloc fields of width 0 are skipped.
  std::uint64_t Get(int bytes) {
    if (bytes < 0 || at + static_cast<std::size_t>(bytes) > size) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | data[at++];
    return v;
  }
};

struct Box {
  std::string type;
  std::size_t body = 0;  // offset of the body in the buffer
  // One past the box's last byte.
  std::size_t end = 0;
};

// The boxes between begin and end, in order; stops at the first malformed one.
std::vector<Box> Children(const std::uint8_t* data, std::size_t begin, std::size_t end) {
  std::vector<Box> boxes;
  std::size_t at = begin;
  // Each box header is a 32-bit size and a 4-character type. A size of 1 means a 64-bit size
  // follows, and 0 means the box runs to end.
  while (at + 8 <= end) {
    Reader r{data, end, at};
    std::uint64_t size = r.Get(4);
    Box box;
    // at + 8 <= end guarantees the 4 type bytes exist.
    box.type.assign(reinterpret_cast<const char*>(data + at + 4), 4);
    r.at += 4;
    if (size == 1) size = r.Get(8);
    if (size == 0) size = end - at;
    // Rejects a size smaller than the header just read, which would not move at forward, and any
    // box that runs past end.
    if (!r.ok || size < r.at - at || at + size > end) break;
    box.body = r.at;
    box.end = at + static_cast<std::size_t>(size);
    boxes.push_back(box);
    at = box.end;
  }
  return boxes;
}

const Box* Find(const std::vector<Box>& boxes, const char* type) {
  for (const Box& box : boxes) {
    if (box.type == type) return &box;
  }
  return nullptr;
}

bool ReadPrefix(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  // A short file is not an error: bytes shrinks to what was read, and each caller checks the
  // length it needs.
  if (!in) return false;
  bytes.resize(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

bool IsJpegXl(const std::vector<std::uint8_t>& head) {
  static const std::uint8_t kContainer[12] = {0,   0,   0,    12,   'J',  'X',
                                              'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  // A bare JPEG XL codestream starts with FF 0A; the boxed form starts with a fixed 12-byte
  // signature box.
  if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0x0A) return true;
  return head.size() >= 12 && std::memcmp(head.data(), kContainer, 12) == 0;
}

bool IsHeif(const std::vector<std::uint8_t>& head) {
  static const char* const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                        "mif1", "mif2", "msf1", "avif", "avis"};
  // Only the major brand at offset 8 is compared; compatible brands are not checked.
  if (head.size() < 12 || std::memcmp(head.data() + 4, "ftyp", 4) != 0) return false;
  for (const char* brand : kBrands) {
    if (std::memcmp(head.data() + 8, brand, 4) == 0) return true;
  }
  return false;
}

// The primary picture's container transforms, and its EXIF orientation.
struct HeifFacts {
  bool transformed = false;
  int exif_orientation = 1;
};

HeifFacts ReadHeifFacts(const std::filesystem::path& file) {
  HeifFacts facts;
  // The meta box sits before the coded data in every writer we know of; 4 MB is plenty.
  std::vector<std::uint8_t> bytes;
  // A file that cannot be opened gives the defaults: not transformed, orientation 1.
  if (!ReadPrefix(file, bytes, 4u << 20)) return facts;
  const std::uint8_t* data = bytes.data();
  const std::vector<Box> top = Children(data, 0, bytes.size());
  const Box* meta = Find(top, "meta");
  // meta is a full box, so its 4 bytes of version and flags come before its children.
  if (!meta || meta->body + 4 > meta->end) return facts;
  const std::vector<Box> items = Children(data, meta->body + 4, meta->end);

  std::uint32_t primary = 0;
  if (const Box* pitm = Find(items, "pitm")) {
    Reader r{data, pitm->end, pitm->body};
    const int version = static_cast<int>(r.Get(1));
    r.Get(3);
    // Without pitm the primary stays item 0. Version 0 uses 16-bit item ids and later versions
    // 32-bit ones.
    primary = static_cast<std::uint32_t>(r.Get(version == 0 ? 2 : 4));
  }

  // Rotation or mirroring among the primary's properties.
  if (const Box* iprp = Find(items, "iprp")) {
    const std::vector<Box> parts = Children(data, iprp->body, iprp->end);
    const Box* ipco = Find(parts, "ipco");
    const Box* ipma = Find(parts, "ipma");
    if (ipco && ipma) {
      const std::vector<Box> properties = Children(data, ipco->body, ipco->end);
      Reader r{data, ipma->end, ipma->body};
      const int version = static_cast<int>(r.Get(1));
      const std::uint64_t flags = r.Get(3);
      const std::uint64_t entries = r.Get(4);
      for (std::uint64_t e = 0; e < entries && r.ok; ++e) {
        const auto item = static_cast<std::uint32_t>(r.Get(version < 1 ? 2 : 4));
        const std::uint64_t count = r.Get(1);
        for (std::uint64_t a = 0; a < count && r.ok; ++a) {
          // Each association is 1 byte with a 7-bit index, or 2 bytes with a 15-bit index when
          // flag bit 0 is set; the top bit is dropped. For example, 1-byte 0x83 gives index 3.
          const std::uint64_t value = r.Get((flags & 1) ? 2 : 1);
          const std::size_t index = static_cast<std::size_t>(value & ((flags & 1) ? 0x7FFF : 0x7F));
          // Index 0 means no property, and ipco entries count from 1. Other items' associations
          // are still read so that the reader stays in step.
          if (item != primary || index == 0 || index > properties.size()) continue;
          const Box& property = properties[index - 1];
          if (property.type == "imir") facts.transformed = true;
          // The low two bits of irot count quarter turns, so 0 means no rotation.
          if (property.type == "irot" && property.body < property.end &&
              (data[property.body] & 3) != 0) {
            facts.transformed = true;
          }
        }
      }
    }
  }

  // The Exif item: its type from iinf, its place from iloc.
  std::uint32_t exif_item = 0;
  bool have_exif = false;
  if (const Box* iinf = Find(items, "iinf")) {
    Reader r{data, iinf->end, iinf->body};
    const int version = static_cast<int>(r.Get(1));
    r.Get(3);
    // The entry count is skipped; the infe children are walked directly from here.
    r.Get(version == 0 ? 2 : 4);
    for (const Box& infe : Children(data, r.at, iinf->end)) {
      if (infe.type != "infe") continue;
      Reader e{data, infe.end, infe.body};
      const int infe_version = static_cast<int>(e.Get(1));
      e.Get(3);
      // Only infe versions 2 and up carry an item type.
      if (infe_version < 2) continue;
      const auto id = static_cast<std::uint32_t>(e.Get(infe_version == 2 ? 2 : 4));
      // Skips the 16-bit protection index, so the 4-character item type comes next.
      e.Get(2);
      if (e.ok && e.at + 4 <= infe.end && std::memcmp(data + e.at, "Exif", 4) == 0) {
        exif_item = id;
        have_exif = true;
        break;
      }
    }
  }
  const Box* iloc = Find(items, "iloc");
  if (!have_exif || !iloc) return facts;
  Reader r{data, iloc->end, iloc->body};
  const int version = static_cast<int>(r.Get(1));
  r.Get(3);
  const std::uint64_t sizes = r.Get(2);
  const int offset_size = static_cast<int>(sizes >> 12 & 15);
  const int length_size = static_cast<int>(sizes >> 8 & 15);
  const int base_size = static_cast<int>(sizes >> 4 & 15);
  // The 4-bit fields give the byte widths of offset, length, base offset and, from version 1,
  // extent index. For example, 0x4400 means 4-byte offsets and lengths, with no base and no index.
  const int index_size = version >= 1 ? static_cast<int>(sizes & 15) : 0;
  const std::uint64_t count = r.Get(version < 2 ? 2 : 4);
  for (std::uint64_t i = 0; i < count && r.ok; ++i) {
    const auto id = static_cast<std::uint32_t>(r.Get(version < 2 ? 2 : 4));
    const int method = version >= 1 ? static_cast<int>(r.Get(2) & 15) : 0;
    // Skips the 16-bit data reference index.
    r.Get(2);
    const std::uint64_t base = r.Get(base_size);
    const std::uint64_t extents = r.Get(2);
    std::uint64_t first_offset = 0, first_length = 0;
    for (std::uint64_t x = 0; x < extents && r.ok; ++x) {
      if (index_size > 0) r.Get(index_size);
      const std::uint64_t offset = r.Get(offset_size);
      const std::uint64_t length = r.Get(length_size);
      // Every extent is read to keep the reader in step, but only the first extent's place is
      // kept.
      if (x == 0) first_offset = offset, first_length = length;
    }
    if (!r.ok || id != exif_item) continue;
    // Method 0 means the offsets point into the file itself.
    if (method != 0 || extents == 0) break;  // only data stored in the file itself
    const std::uint64_t start = base + first_offset;
    // Blocks under 8 bytes or over 1 MB are not read, which also keeps the size - 4 below from
    // wrapping.
    if (first_length < 8 || first_length > (1u << 20)) break;
    std::vector<std::uint8_t> exif(static_cast<std::size_t>(first_length));
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(start));
    // A failed seek or a short read ends the search with orientation 1.
    if (!in.read(reinterpret_cast<char*>(exif.data()), static_cast<std::streamsize>(exif.size())))
      break;
    // A big-endian offset to the TIFF header comes first.
    const std::uint32_t skip =
        static_cast<std::uint32_t>(exif[0]) << 24 | exif[1] << 16 | exif[2] << 8 | exif[3];
    // A 100-byte block with offset 6 passes the TIFF data from byte 10, 90 bytes long.
    if (skip <= exif.size() - 4)
      facts.exif_orientation = ExifOrientation(exif.data() + 4 + skip, exif.size() - 4 - skip);
    // The Exif item has been found, so the search stops whatever came of it.
    break;
  }
  return facts;
}

}  // namespace

std::optional<int> ContainerOrientation(const std::filesystem::path& file, int frame) {
  std::vector<std::uint8_t> head;
  // Fewer than 16 bytes are accepted; each check tests the length it needs.
  if (!ReadPrefix(file, head, 16)) return std::nullopt;
  if (IsJpegXl(head)) return 1;
  if (!IsHeif(head)) return std::nullopt;
  // Other frames get 1 without the boxes being read.
  if (frame != 0) return 1;  // the EXIF data belongs to the primary picture
  const HeifFacts facts = ReadHeifFacts(file);
  return facts.transformed ? 1 : facts.exif_orientation;
}

}  // namespace velliro
