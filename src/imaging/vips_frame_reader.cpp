#include "imaging/vips_frame_reader.h"

#include <vips/vips8>

#include <algorithm>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "imaging/frame_to_bitmap.h"
#include "imaging/picture_reader.h"
#include "imaging/vips_loader_guard.h"

namespace velliro {
namespace {

using vips::VError;
using vips::VImage;
using vips::VOption;
using vips::VSource;

void IgnoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void EnsureVipsStarted() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    started = VIPS_INIT("velliro") == 0;
    if (!started) return;
    // Cached operations would keep files open and serve stale pixels of files that
    // changed or vanished; every picture is read once anyway.
    vips_cache_set_max(0);
    // Damaged files are reported through our exceptions, not on the terminal.
    g_log_set_handler("VIPS",
                      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                                  G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
                      IgnoreLogMessage, nullptr);
    BlockForeignLoaders();
  });
  if (!started) throw PictureReadError("Cannot start the picture library (libvips)");
}

std::string Describe(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

std::string FirstLine(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  const auto nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}

// ImageMagick reads by file name; an absolute path keeps it from taking a leading
// "name:" as a format prefix.
std::string MagickName(const std::filesystem::path& file) {
  return std::filesystem::absolute(file).string();
}

// Names of the format table that ImageMagick does not know by extension, for formats
// without a signature it could find them by.
std::string MagickFormatHint(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == ".targa" || ext == ".vda" || ext == ".icb" || ext == ".vst" || ext == ".pix") {
    return "TGA";
  }
  if (ext == ".g3n" || ext == ".g3f") return "FAX";
  return {};
}

bool HasNativeLoader(const std::filesystem::path& file) {
  VSource source = VSource::new_from_file(file.c_str());
  return vips_foreign_find_load_source(source.get_source()) != nullptr;
}

// Options shared by every load; a fresh set is needed per call since a call consumes it.
VOption* BaseOptions(int frame) {
  VOption* options = VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL);
  if (frame > 0) options->set("page", frame);
  return options;
}

// options() makes a fresh set for each attempt.
VImage Load(const std::filesystem::path& file, bool native,
            const std::function<VOption*()>& options) {
  RefuseDrawingContent(file);
  if (native) {
    VSource source = VSource::new_from_file(file.c_str());
    return VImage::new_from_source(source, "", options());
  }
  try {
    return VImage::magickload(MagickName(file).c_str(), options());
  } catch (const VError&) {
    const std::string hint = MagickFormatHint(file);
    if (hint.empty()) throw;
    return VImage::magickload((hint + ":" + MagickName(file)).c_str(), options());
  }
}

int IntField(const VImage& image, const char* name, int fallback) {
  if (image.get_typeof(name) != G_TYPE_INT) return fallback;
  return image.get_int(name);
}

std::string StringField(const VImage& image, const char* name) {
  const GType type = image.get_typeof(name);
  if (type != G_TYPE_STRING && type != VIPS_TYPE_REF_STRING) return {};
  return image.get_string(name);
}

TFrameHeader HeaderOf(const VImage& image, bool native) {
  TFrameHeader header;
  header.width = image.width();
  header.height = image.height();
  header.frame_count = IntField(image, "n-pages", 1);
  if (native) {
    std::string loader = StringField(image, "vips-loader");
    const auto cut = loader.find("load");
    header.format = cut == std::string::npos ? loader : loader.substr(0, cut);
    // ImageMagick's orientation of formats like TGA describes the storage order it has
    // already undone, so only the native loaders' EXIF value is applied.
    const int orientation = IntField(image, "orientation", 1);
    header.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
  } else {
    header.format = "magick:" + StringField(image, "magick-format");
  }
  return header;
}

// Loaders of single-frame formats ignore the page asked for, so the range is checked here.
// ImageMagick counts only the frames it was asked for, so its count comes from frame 0.
void CheckFrame(const std::filesystem::path& file, bool native, TFrameHeader& header,
                int frame) {
  if (!native && frame > 0) {
    header.frame_count =
        HeaderOf(Load(file, native, [] { return BaseOptions(0); }), native).frame_count;
  }
  if (frame < 0 || frame >= header.frame_count) {
    throw PictureReadError("Picture " + Describe(file) + " has no frame " + std::to_string(frame));
  }
}

// Every 8 x 8 block of a JPEG costs at least one bit, so a file of n bytes holds at most
// 512 n pixels; a header claiming far more is forged or cut, and decoding it even shrunk
// would take seconds for nothing.
bool ClaimsMoreThanItHolds(const std::filesystem::path& file, const TFrameHeader& header) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  if (error) return false;
  const long long pixels = static_cast<long long>(header.width) * header.height;
  return pixels / 4096 > static_cast<long long>(bytes);
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

int JpegShrinkFactor(const TFrameHeader& header, int min_width, int min_height) {
  const int need_w = min_width > 0 ? min_width : header.width;
  const int need_h = min_height > 0 ? min_height : header.height;
  for (int shrink : {8, 4, 2}) {
    if (CeilDiv(header.width, shrink) >= need_w && CeilDiv(header.height, shrink) >= need_h) {
      return shrink;
    }
  }
  return 1;
}

// Brings any decoded frame to 8-bit sRGB or grey, each with an optional alpha band.
VImage ToEightBitRgbOrGrey(VImage image) {
  const bool colour = image.bands() - (image.has_alpha() ? 1 : 0) >= 3;
  if (colour && image.get_typeof(VIPS_META_ICC_NAME) != 0) {
    try {
      image = image.icc_transform("srgb", VImage::option()
                                              ->set("embedded", true)
                                              ->set("depth", 8)
                                              ->set("intent", VIPS_INTENT_RELATIVE));
    } catch (const VError&) {
      // A broken profile is ignored; the plain conversion below still gives sRGB.
    }
  }
  const VipsInterpretation kind = image.interpretation();
  if (kind == VIPS_INTERPRETATION_GREY16) {
    image = image.colourspace(VIPS_INTERPRETATION_B_W);
  } else if (kind != VIPS_INTERPRETATION_sRGB && kind != VIPS_INTERPRETATION_B_W &&
             vips_colourspace_issupported(image.get_image())) {
    image = image.colourspace(colour || kind == VIPS_INTERPRETATION_CMYK
                                  ? VIPS_INTERPRETATION_sRGB
                                  : VIPS_INTERPRETATION_B_W);
  }
  if (image.format() != VIPS_FORMAT_UCHAR) {
    image = image.cast(VIPS_FORMAT_UCHAR, VImage::option()->set("shift", true));
  }
  const bool alpha = image.has_alpha();
  const int colour_bands = image.bands() - (alpha ? 1 : 0);
  const int keep = colour_bands >= 3 ? 3 : 1;
  if (colour_bands != keep) {
    VImage base = image.extract_band(0, VImage::option()->set("n", keep));
    image = alpha ? base.bandjoin(image[image.bands() - 1]) : base;
  }
  return image;
}

// Continuous-tone colour frames of formats without shrink-on-load are averaged down by a
// whole factor while they stream in, never below the size asked, so a large PNG or TIFF
// photo is never held at full size. Grey and palette frames are left alone: they may be
// black-and-white drawings or scans, which must stay pure black and white.
VImage ShrinkPhotoToFit(const VImage& loaded, VImage image, const std::string& format,
                        int min_width, int min_height) {
  static const std::string kPhotoFormats[] = {"png", "tiff", "webp", "heif", "jp2k", "jxl"};
  if (min_width <= 0 || min_height <= 0) return image;
  if (std::find(std::begin(kPhotoFormats), std::end(kPhotoFormats), format) ==
      std::end(kPhotoFormats)) {
    return image;
  }
  if (loaded.get_typeof("palette-bit-depth") != 0) return image;
  const bool alpha = image.has_alpha();
  if (image.bands() - (alpha ? 1 : 0) < 3) return image;
  const int factor = std::min(image.width() / min_width, image.height() / min_height);
  if (factor < 2) return image;
  if (!alpha) return image.shrink(factor, factor);
  // Transparent pixels must lend no colour to their neighbours.
  return image.premultiply().shrink(factor, factor).unpremultiply().cast(VIPS_FORMAT_UCHAR);
}

}  // namespace

TFrameHeader ReadFrameHeaderWithVips(const std::filesystem::path& file, int frame) {
  EnsureVipsStarted();
  try {
    const bool native = HasNativeLoader(file);
    TFrameHeader header =
        HeaderOf(Load(file, native, [frame] { return BaseOptions(frame); }), native);
    RefuseDrawingMagickFormat(file, header.format);
    CheckFrame(file, native, header, frame);
    return header;
  } catch (const VError& e) {
    throw PictureReadError("Cannot read picture " + Describe(file) + ": " + FirstLine(e.what()));
  }
}

TDecodedFrame DecodeFrameWithVips(const std::filesystem::path& file, int frame, int min_width,
                                  int min_height) {
  EnsureVipsStarted();
  try {
    const bool native = HasNativeLoader(file);
    VImage image = Load(file, native, [frame] { return BaseOptions(frame); });
    TFrameHeader header = HeaderOf(image, native);
    RefuseDrawingMagickFormat(file, header.format);
    CheckFrame(file, native, header, frame);
    const bool jpeg = header.format == "jpeg";
    const bool webp = header.format == "webp";
    if (header.orientation >= 5) std::swap(min_width, min_height);  // to stored orientation
    const int shrink = jpeg ? JpegShrinkFactor(header, min_width, min_height) : 1;
    const double webp_scale =
        webp ? WebpScale(header.width, header.height, min_width, min_height) : 1.0;
    const long long pixels =
        webp ? static_cast<long long>(header.width * webp_scale) *
                   static_cast<long long>(header.height * webp_scale)
             : static_cast<long long>(CeilDiv(header.width, shrink)) * CeilDiv(header.height, shrink);
    const std::string size_text =
        std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
    if (pixels > kMaxDecodedPixels) {
      throw PictureReadError("Picture " + Describe(file) + " is too large (" + size_text + ")");
    }
    if (jpeg && ClaimsMoreThanItHolds(file, header)) {
      throw PictureReadError("Picture " + Describe(file) + " is damaged: it claims " + size_text +
                             " but holds far less data");
    }
    const VImage loaded = Load(file, native, [frame, shrink, webp_scale] {
      VOption* options = BaseOptions(frame)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
      if (shrink > 1) options->set("shrink", shrink);
      if (webp_scale < 1.0) options->set("scale", webp_scale);
      return options;
    });
    image = ShrinkPhotoToFit(loaded, ToEightBitRgbOrGrey(loaded), header.format, min_width,
                             min_height);

    TBitmapAssembler assembler({image.width(), image.height(), image.bands(), jpeg});
    // Strips are pulled top to bottom straight into the bitmap, so the picture is never
    // held twice.
    const auto stop_loaded = KillWhenTimeIsUp(loaded);
    const auto stop_image = KillWhenTimeIsUp(image);
    vips::VRegion region = image.region();
    constexpr int kStripRows = 16;
    for (int top = 0; top < image.height(); top += kStripRows) {
      CheckPictureTime(file);
      const int rows = std::min(kStripRows, image.height() - top);
      region.prepare(0, top, image.width(), rows);
      assembler.AddRows(region.addr(0, top), region.stride(), rows);
    }
    TDecodedFrame decoded;
    decoded.bitmap = assembler.Finish();
    decoded.orientation = header.orientation;
    decoded.full_width = header.width;
    decoded.full_height = header.height;
    return decoded;
  } catch (const VError& e) {
    CheckPictureTime(file);
    throw PictureReadError("Cannot read picture " + Describe(file) + ": " + FirstLine(e.what()));
  }
}

std::vector<TDecodedFrame> DecodeFramesWithVips(const std::filesystem::path& file, int first,
                                                int count) {
  EnsureVipsStarted();
  try {
    if (!HasNativeLoader(file)) {
      throw PictureReadError("Picture " + Describe(file) + " has no frames to read together");
    }
    // One open walks the file's directories or frames once for the whole range.
    const VImage tall = Load(file, true, [first, count] {
      return BaseOptions(first)->set("n", count)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    });
    const TFrameHeader header = HeaderOf(tall, true);
    const int page_height = vips_image_get_page_height(tall.get_image());
    if (page_height <= 0 || static_cast<long long>(page_height) * count != tall.height()) {
      throw PictureReadError("Picture " + Describe(file) + " has frames of different sizes");
    }
    if (static_cast<long long>(tall.width()) * tall.height() > kMaxDecodedPixels) {
      throw PictureReadError("Picture " + Describe(file) + " is too large");
    }
    const VImage image = ToEightBitRgbOrGrey(tall);
    const auto stop_loaded = KillWhenTimeIsUp(tall);
    const auto stop_image = KillWhenTimeIsUp(image);
    const bool jpeg = header.format == "jpeg";  // as for one frame: lossless unless JPEG
    std::vector<TDecodedFrame> frames;
    vips::VRegion region = image.region();
    constexpr int kStripRows = 16;
    for (int k = 0; k < count; ++k) {
      TBitmapAssembler assembler({image.width(), page_height, image.bands(), jpeg});
      for (int row = 0; row < page_height; row += kStripRows) {
        CheckPictureTime(file);
        const int top = k * page_height + row;
        const int rows = std::min(kStripRows, page_height - row);
        region.prepare(0, top, image.width(), rows);
        assembler.AddRows(region.addr(0, top), region.stride(), rows);
      }
      TDecodedFrame& frame = frames.emplace_back();
      frame.bitmap = assembler.Finish();
      frame.orientation = header.orientation;
      frame.full_width = image.width();
      frame.full_height = page_height;
    }
    return frames;
  } catch (const VError& e) {
    CheckPictureTime(file);
    throw PictureReadError("Cannot read picture " + Describe(file) + ": " + FirstLine(e.what()));
  }
}

}  // namespace velliro
