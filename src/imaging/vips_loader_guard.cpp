#include "imaging/vips_loader_guard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string_view>

#include "imaging/picture_reader.h"

namespace velliro {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// What kind of drawing or document the first bytes announce; empty for anything else.
std::string DrawingKind(const std::string& head) {
  std::string_view text(head);
  if (StartsWith(text, "%PDF")) return "PDF";
  if (StartsWith(text, "%!") || StartsWith(text, "\xC5\xD0\xD3\xC6")) return "PostScript";
  if (StartsWith(text,
                 "\x1B"
                 "E\x1B"))
    return "PCL";
  if (StartsWith(text, "#FIG")) return "FIG";
  if (StartsWith(text, "# ImageMagick pixel enumeration")) return "text";
  // Text formats may begin with a byte order mark and blank lines.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  text.remove_prefix(first);
  const std::string lower = Lower(std::string(text));
  if (lower[0] == '<') {
    if (lower.find("<svg") != std::string::npos) return "SVG";
    for (const char* mark : {"<?xml", "<!doctype", "<html", "<!--"}) {
      if (StartsWith(lower, mark)) return "XML";
    }
  }
  if (StartsWith(lower, "push graphic-context") || StartsWith(lower, "viewbox")) return "MVG";
  return {};
}

}  // namespace

void BlockForeignLoaders() {
  // Everything whose content libvips finds by itself but the format table does not list.
  // ImageMagick stays allowed: it reads the table's older formats, and its drawing
  // formats are refused by content before it is called.
  for (const char* loader :
       {"VipsForeignLoadSvg", "VipsForeignLoadPdf", "VipsForeignLoadRad", "VipsForeignLoadFits",
        "VipsForeignLoadAnalyze", "VipsForeignLoadVips", "VipsForeignLoadMatrix",
        "VipsForeignLoadCsv", "VipsForeignLoadOpenexr", "VipsForeignLoadOpenslide",
        "VipsForeignLoadMat", "VipsForeignLoadNifti"}) {
    vips_operation_block_set(loader, TRUE);
  }
}

void RefuseDrawingContent(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const std::string kind = DrawingKind(head);
  if (kind.empty()) return;
  throw PictureReadError("Picture \"" + file.string() + "\" holds " + kind +
                         " content, which is not a picture format this program reads");
}

void RefuseDrawingMagickFormat(const std::filesystem::path& file, const std::string& format) {
  static constexpr std::array<std::string_view, 28> kRefused = {
      "SVG", "SVGZ", "MSVG", "RSVG", "MVG",  "PDF", "EPDF",  "PDFA",   "PS",  "PS2",
      "PS3", "EPS",  "EPSF", "EPSI", "EPI",  "EPT", "AI",    "XPS",    "PCL", "MSL",
      "TXT", "TEXT", "HTML", "FIG",  "HPGL", "DOT", "LABEL", "CAPTION"};
  const std::string name = format.rfind("magick:", 0) == 0 ? format.substr(7) : format;
  if (std::find(kRefused.begin(), kRefused.end(), name) == kRefused.end()) return;
  throw PictureReadError("Picture \"" + file.string() + "\" holds " + name +
                         " content, which is not a picture format this program reads");
}

double WebpScale(int width, int height, int min_width, int min_height) {
  if (width <= 0 || height <= 0 || min_width <= 0 || min_height <= 0) return 1.0;
  const double scale =
      std::max(static_cast<double>(min_width) / width, static_cast<double>(min_height) / height);
  // A little over, so rounding inside the decoder never falls short of the wanted size.
  return std::min(1.0, scale * 1.01 + 1.0 / std::min(width, height));
}

std::unique_ptr<StopWhenTimeIsUp> KillWhenTimeIsUp(const vips::VImage& image) {
  VipsImage* handle = image.get_image();
  g_object_ref(handle);
  auto owner = std::shared_ptr<VipsImage>(handle, [](VipsImage* im) { g_object_unref(im); });
  return std::make_unique<StopWhenTimeIsUp>([owner] { vips_image_set_kill(owner.get(), TRUE); });
}

}  // namespace velliro
