#include "imaging/format_table.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

#include "imaging/picture_reader.h"
#include "imaging/raw_frame_reader.h"
#include "imaging/tiff_bilevel_reader.h"
#include "imaging/vips_frame_reader.h"

namespace velliro {
namespace {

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

// Calls found(ext) for each extension of the row until it returns true; no allocation,
// since adding a folder asks this for every file in it.
template <typename Found>
bool ForEachExtension(const PictureFormat& format, Found found) {
  std::string_view rest = format.extensions;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    if (found(rest.substr(0, space))) return true;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return false;
}

// Formats whose frames are counted; every other readable format counts one.
bool CountsFrames(const std::string& format) {
  static constexpr auto kMultiFrame =
      std::to_array<std::string_view>({"tiff", "gif", "webp", "heif", "jxl", "magick:ICO",
                                       "magick:DCX", "magick:DCM", "magick:DICOM"});
  return std::find(kMultiFrame.begin(), kMultiFrame.end(), format) != kMultiFrame.end();
}

}  // namespace

std::vector<std::string_view> FormatExtensions(const PictureFormat& format) {
  std::vector<std::string_view> extensions;
  ForEachExtension(format, [&](std::string_view ext) {
    extensions.push_back(ext);
    return false;
  });
  return extensions;
}

const PictureFormat* FindPictureFormat(const std::filesystem::path& name) {
  const std::string ext = LowerExtension(name);
  if (ext.empty()) return nullptr;
  for (const PictureFormat& format : PictureFormatTable) {
    if (ForEachExtension(format, [&](std::string_view e) { return e == ext; })) return &format;
  }
  return nullptr;
}

bool IsPictureFile(const std::filesystem::path& name) { return FindPictureFormat(name) != nullptr; }

bool IsCameraRawFile(const std::filesystem::path& name) {
  const PictureFormat* format = FindPictureFormat(name);
  return format != nullptr && format->decoder == PictureDecoder::CameraRaw;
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
    // Bilevel TIFF scans are counted by libtiff, which reads them too: no need to start
    // libvips for them.
    if (const auto scan = ReadBilevelTiffHeader(file, 0)) return std::max(scan->frame_count, 0);
    const TFrameHeader header = ReadFrameHeaderWithVips(file, 0);
    if (!CountsFrames(header.format)) return 1;
    return std::max(header.frame_count, 0);
  } catch (const std::exception&) {
    return 0;  // unreadable, whatever the reason
  }
}

}  // namespace velliro
