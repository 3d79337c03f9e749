/*
 * Reads the merged CMYK image of an 8- or 16-bit PSD or PSB file, with its embedded ICC profile,
 * into interleaved ink samples. PsdInput wraps the stream and knows the file size from the start.
 * It turns every read or skip past the end into PictureReadError, so each length taken from the
 * file is checked against the bytes left before it is used. ReadPsdCmykImage walks the sections in
 * file order: header, colour mode data, image resources, layers and masks, then the merged planes.
 * Each plane row is either raw or PackBits, which UnpackRow expands; planes are stored one after
 * another and written out interleaved and inverted.
 */
#include "imaging/psd_cmyk_reader.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "imaging/picture_reader.h"

namespace velliro {
namespace {

constexpr int kCmykMode = 4;
constexpr int kIccResource = 1039;

class PsdInput {
 public:
  // When the size cannot be read, size_ stays 0, so Left() reports nothing left and the caller's
  // header check returns nothing.
  explicit PsdInput(const std::filesystem::path& file) : file_(file), in_(file, std::ios::binary) {
    std::error_code error;
    size_ = std::filesystem::file_size(file, error);
    if (error) size_ = 0;
  }

  bool IsOpen() const { return in_.is_open(); }

  void Read(void* to, std::uint64_t count) {
    // A count from the file is checked before reading, so no read runs past the end; a stream
    // failure after the read counts as damage too.
    if (count > Left()) Damaged();
    in_.read(static_cast<char*>(to), static_cast<std::streamsize>(count));
    if (!in_) Damaged();
  }
  // Big-endian unsigned value of 1 to 8 bytes; the bytes 0x01 0x02 read as 2 bytes give 258.
  std::uint64_t Unsigned(int bytes) {
    std::array<std::uint8_t, 8> b{};
    Read(b.data(), static_cast<std::uint64_t>(bytes));
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | b[static_cast<std::size_t>(i)];
    return value;
  }
  // The count is checked against Left() first, so the seek never lands past the end of the file.
  void Skip(std::uint64_t count) {
    if (count > Left()) Damaged();
    in_.seekg(static_cast<std::streamoff>(count), std::ios::cur);
  }
  // Bytes between the current position and the size taken at construction.
  std::uint64_t Left() {
    const auto at = in_.tellg();
    if (at < 0) Damaged();
    return size_ - static_cast<std::uint64_t>(at);
  }
  [[noreturn]] void Damaged() {
    throw PictureReadError(ReadFailureMessage(file_, "the Photoshop file is damaged or cut short"));
  }

 private:
  std::filesystem::path file_;
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

// PackBits, as Photoshop compresses each row of each plane.
void UnpackRow(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size,
               PsdInput& input) {
  std::size_t i = 0;
  std::size_t o = 0;
  while (o < out_size) {
    if (i >= in_size) input.Damaged();
    // Read as signed: 0..127 copies the next n+1 bytes, -1..-127 repeats the next byte 1-n times,
    // and -128 is skipped. For example, n=2 copies 3 bytes and n=-3 writes the following byte 4
    // times.
    const auto n = static_cast<std::int8_t>(in[i++]);
    if (n >= 0) {
      const std::size_t count = static_cast<std::size_t>(n) + 1;
      // Both the input and the row buffer are bounds-checked, so a run that would go past either
      // one is damage.
      if (i + count > in_size || o + count > out_size) input.Damaged();
      std::memcpy(out + o, in + i, count);
      i += count;
      o += count;
    } else if (n != -128) {
      const std::size_t count = static_cast<std::size_t>(1 - n);
      if (i >= in_size || o + count > out_size) input.Damaged();
      std::memset(out + o, in[i++], count);
      o += count;
    }
  }
}

}  // namespace

std::optional<TPsdCmykImage> ReadPsdCmykImage(const std::filesystem::path& file,
                                              long long max_pixels) {
  PsdInput input(file);
  // 26 bytes is the fixed header: signature 4, version 2, reserved 6, channels 2, height 4, width
  // 4, depth 2, mode 2.
  if (!input.IsOpen() || input.Left() < 26) return std::nullopt;
  char signature[4];
  input.Read(signature, 4);
  if (std::memcmp(signature, "8BPS", 4) != 0) return std::nullopt;
  const auto version = input.Unsigned(2);
  if (version != 1 && version != 2) return std::nullopt;
  const bool big = version == 2;  // PSB: wider lengths and row counts
  input.Skip(6);
  const auto channels = static_cast<int>(input.Unsigned(2));
  const auto height = static_cast<long long>(input.Unsigned(4));
  const auto width = static_cast<long long>(input.Unsigned(4));
  const auto bits = static_cast<int>(input.Unsigned(2));
  const auto mode = static_cast<int>(input.Unsigned(2));
  // Other modes or depths give nothing so another reader can try. More than four channels is
  // accepted, but only the first four planes are decoded.
  if (mode != kCmykMode || channels < 4 || (bits != 8 && bits != 16)) return std::nullopt;
  // Once the file is known to be a CMYK PSD, a zero size is damage rather than a reason to give
  // nothing.
  if (width < 1 || height < 1) input.Damaged();
  // The pixel limit is checked before anything is allocated for the planes.
  if (width * height > max_pixels) {
    throw PictureReadError("Picture \"" + file.string() + "\" is too large (" +
                           std::to_string(width) + " x " + std::to_string(height) + " pixels)");
  }

  TPsdCmykImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.bits = bits;
  // The section has a 4-byte length and is skipped whole.
  input.Skip(input.Unsigned(4));  // colour mode data

  // Image resources: only the colour profile matters here.
  std::uint64_t resources = input.Unsigned(4);
  // 12 bytes is the smallest resource: tag 4, id 2, empty name padded to 2, size 4.
  while (resources >= 12) {
    char tag[4];
    input.Read(tag, 4);
    const auto id = static_cast<int>(input.Unsigned(2));
    const auto name_length = input.Unsigned(1);
    // The length byte plus the name are padded to an even total. Length 0 skips 1 pad byte, length
    // 5 skips 5 (6 in all), and length 4 skips 5.
    const std::uint64_t name_skip = (name_length + 1) % 2 == 0 ? name_length : name_length + 1;
    input.Skip(name_skip);
    const auto size = input.Unsigned(4);
    // Data is padded to an even length, so size 7 takes 8 bytes.
    const std::uint64_t padded = size + size % 2;
    // With an empty name and 7 bytes of data this is 4+2+1+1+4+8 = 20. The total is checked
    // against what is left of the section, so a bad size cannot run past it.
    const std::uint64_t used = 4 + 2 + 1 + name_skip + 4 + padded;
    if (used > resources) input.Damaged();
    // If several profile resources appear, the last one read is kept, because each replaces the
    // contents of icc_profile.
    if (std::memcmp(tag, "8BIM", 4) == 0 && id == kIccResource && size > 0) {
      image.icc_profile.resize(static_cast<std::size_t>(size));
      input.Read(image.icc_profile.data(), size);
      input.Skip(padded - size);
    } else {
      input.Skip(padded);
    }
    resources -= used;
  }
  // Fewer than 12 bytes left over in the section are skipped.
  input.Skip(resources);
  // This length is 8 bytes in PSB and 4 in PSD.
  input.Skip(input.Unsigned(big ? 8 : 4));  // layers and masks

  const auto compression = input.Unsigned(2);
  if (compression > 1) return std::nullopt;  // zip-compressed merged data is left to others
  const std::size_t bytes_per_sample = static_cast<std::size_t>(bits / 8);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * bytes_per_sample;
  const auto rows = static_cast<std::size_t>(height);
  std::vector<std::uint32_t> packed_sizes;
  // The data must be there before the planes are allocated, so a forged header cannot
  // make us reserve memory for pixels the file does not hold.
  std::uint64_t data_bytes = static_cast<std::uint64_t>(row_bytes) * rows * 4;
  if (compression == 1) {
    // Row sizes of every plane come first; only the first four planes are read.
    const std::uint64_t count =
        static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(channels);
    // The row-size table holds rows × channels entries of 2 bytes (PSD) or 4 (PSB). It is checked
    // against the bytes left before the vector is sized.
    if (count * (big ? 4 : 2) > input.Left()) input.Damaged();
    packed_sizes.resize(static_cast<std::size_t>(count));
    for (auto& size : packed_sizes) size = static_cast<std::uint32_t>(input.Unsigned(big ? 4 : 2));
    data_bytes = 0;
    // The first rows*4 entries are the rows of C, M, Y and K in plane order, matching the index
    // plane*rows + y used below.
    for (std::size_t i = 0; i < rows * 4; ++i) {
      // PackBits turns at most 2 bytes into 128.
      if (static_cast<std::uint64_t>(packed_sizes[i]) * 64 < row_bytes) input.Damaged();
      data_bytes += packed_sizes[i];
    }
  }
  // Raw planes need row_bytes*rows*4 bytes; packed planes need the sum of their row sizes.
  if (data_bytes > input.Left()) input.Damaged();

  image.samples.resize(row_bytes * rows * 4);
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> row(row_bytes);
  // Planes come one after another in the file, so the outer loop runs over planes, and each plane
  // fills every fourth sample.
  for (std::size_t plane = 0; plane < 4; ++plane) {
    for (std::size_t y = 0; y < rows; ++y) {
      if (compression == 1) {
        const std::uint32_t size = packed_sizes[plane * rows + y];
        packed.resize(size);
        input.Read(packed.data(), size);
        UnpackRow(packed.data(), packed.size(), row.data(), row.size(), input);
      } else {
        input.Read(row.data(), row.size());
      }
      // Photoshop stores CMYK as the paper left white: 0 is full ink.
      std::uint8_t* out = image.samples.data() +
                          (y * static_cast<std::size_t>(width) * 4 + plane) * bytes_per_sample;
      // For width 10, 16 bits, y 2 and plane 3, writing starts at byte (2*10*4+3)*2 = 166 and
      // steps 8 bytes per pixel.
      for (std::size_t x = 0; x < static_cast<std::size_t>(width);
           ++x, out += 4 * bytes_per_sample) {
        if (bits == 8) {
          out[0] = static_cast<std::uint8_t>(255 - row[x]);
        } else {
          // 16-bit samples are big-endian in the file; they are inverted, then stored in host
          // order by memcpy. The bytes 0x00 0x10 give 16, stored as 65519.
          const auto v = static_cast<std::uint16_t>(
              65535 - ((static_cast<unsigned>(row[2 * x]) << 8) | row[2 * x + 1]));
          std::memcpy(out, &v, 2);
        }
      }
    }
  }
  return image;
}

}  // namespace velliro
