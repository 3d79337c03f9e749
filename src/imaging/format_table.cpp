#include "imaging/format_table.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

#include "imaging/picture_reader.h"
#include "imaging/raw_frame_reader.h"
#include "imaging/vips_frame_reader.h"

namespace velliro {
namespace {

// Every format of the table but camera raw, in the table's order.
constexpr std::array<std::string_view, 59> kPictureExtensions = {
    "tiff", "tif",  "fax",  "g3n",   "g3f",   "xif",  "gif",  "jpeg",  "jpg",  "jpe",
    "jif",  "jfif", "pcx",  "bmp",   "dib",   "rle",  "ico",  "cur",   "png",  "dicom",
    "dcm",  "dic",  "v2",   "wmf",   "emf",   "targa", "tga", "vda",   "icb",  "vst",
    "pix",  "pxm",  "ppm",  "pgm",   "pbm",   "wbmp", "jp2",  "j2k",   "jpc",  "j2c",
    "dcx",  "psd",  "psb",  "iev",   "all",   "ien",  "lyr",  "wdp",   "hdp",  "jxr",
    "dds",  "heic", "heif", "heics", "avcs",  "heifs", "webp", "avif", "jxl"};

constexpr std::array<std::string_view, 36> kCameraRawExtensions = {
    "crw", "cr2", "cr3", "dng", "nef", "raw", "raf", "x3f", "orf", "srf", "mrw", "dcr",
    "bay", "pef", "sr2", "arw", "kdc", "mef", "3fr", "k25", "erf", "cam", "cs1", "dc2",
    "dcs", "fff", "mdc", "mos", "nrw", "ptx", "pxn", "rdc", "rw2", "rwl", "iiq", "srw"};

// Everything after the last dot of the name, lower-cased; a leading dot counts too, so
// ".jpg" alone has the extension "jpg".
std::string LowerExtension(const std::filesystem::path& name) {
  const std::string file = name.filename().string();
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = file.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return ext;
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& table, const std::string& ext) {
  return std::find(table.begin(), table.end(), ext) != table.end();
}

// Formats whose frames are counted; every other readable format counts one.
bool CountsFrames(const std::string& format) {
  static constexpr std::array<std::string_view, 9> kMultiFrame = {
      "tiff", "gif", "webp", "heif", "jxl", "magick:ICO", "magick:DCX", "magick:DCM",
      "magick:DICOM"};
  return std::find(kMultiFrame.begin(), kMultiFrame.end(), format) != kMultiFrame.end();
}

}  // namespace

bool IsPictureFile(const std::filesystem::path& name) {
  const std::string ext = LowerExtension(name);
  if (ext.empty()) return false;
  return Contains(kPictureExtensions, ext) || Contains(kCameraRawExtensions, ext);
}

bool IsCameraRawFile(const std::filesystem::path& name) {
  return Contains(kCameraRawExtensions, LowerExtension(name));
}

int FrameCount(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return 0;
  try {
    if (IsCameraRawFile(file)) {
      try {
        ReadRawHeader(file);
        return 1;
      } catch (const PictureReadError&) {
        // Not a raw LibRaw knows: judged by its content below.
      }
    }
    const TFrameHeader header = ReadFrameHeaderWithVips(file, 0);
    if (!CountsFrames(header.format)) return 1;
    return std::max(header.frame_count, 0);
  } catch (const std::exception&) {
    return 0;  // unreadable, whatever the reason
  }
}

}  // namespace velliro
