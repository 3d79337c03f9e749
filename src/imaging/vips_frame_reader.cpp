#include "imaging/vips_frame_reader.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vips/vips8>

#include "imaging/frame_to_bitmap.h"
#include "imaging/picture_reader.h"
#include "imaging/picture_time_limit.h"
#include "imaging/psd_cmyk_reader.h"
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

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// libvips 8.14 keeps one error buffer for the whole process, shared by all threads, and
// only ever appends to it: a message left by one picture would be reported for the next,
// and pictures read side by side mix their messages. So reads run side by side, and a
// read that failed is repeated alone, with the buffer emptied first, for its own reason.
class ReadGate {
 public:
  void EnterShared() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !alone_ && waiting_alone_ == 0; });
    ++shared_;
  }
  void LeaveShared() {
    std::lock_guard lock(mutex_);
    if (--shared_ == 0) changed_.notify_all();
  }
  void EnterAlone() {
    std::unique_lock lock(mutex_);
    ++waiting_alone_;
    changed_.wait(lock, [this] { return !alone_ && shared_ == 0; });
    --waiting_alone_;
    alone_ = true;
  }
  void LeaveAlone() {
    std::lock_guard lock(mutex_);
    alone_ = false;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int shared_ = 0;
  int waiting_alone_ = 0;
  bool alone_ = false;
};

ReadGate& Gate() {
  static ReadGate gate;
  return gate;
}

thread_local bool t_reading_alone = false;

// Empties the error buffer, but only where no other read can be using it.
void ForgetEarlierErrors() {
  if (t_reading_alone) vips_error_clear();
}

// The reason a read failed, from this read's own messages, in plain words; libvips'
// own wording follows where it says more.
std::string PlainReason(const VError& error) {
  const std::string text = FirstLine(error.what());
  ForgetEarlierErrors();
  if (text.empty()) return "the picture library gave no reason";
  if (Contains(text, "not in a known format") || Contains(text, "not a known file format")) {
    return "it is not a picture in a format this program can read";
  }
  if (Contains(text, "Premature end") || Contains(text, "truncated") ||
      Contains(text, "unexpected end") || Contains(text, "Read error") ||
      Contains(text, "out of data") || Contains(text, "end of file")) {
    return "the file is cut short (" + text + ")";
  }
  return "the file is damaged or unsupported (" + text + ")";
}

PictureReadError ReadFailure(const std::filesystem::path& file, const VError& error) {
  return PictureReadError(ReadFailureMessage(file, PlainReason(error)));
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

// libvips' own loader for the file's content ("VipsForeignLoadTiffSource", ...); empty
// if none.
std::string NativeLoader(const std::filesystem::path& file) {
  VSource source = VSource::new_from_file(file.c_str());
  const char* name = vips_foreign_find_load_source(source.get_source());
  return name ? name : "";
}

// Raster formats whose native loader refuses some valid variants that ImageMagick reads
// (64-bit float TIFF, for one). Vector and document loaders are never retried.
bool MagickMayReadWhatFailed(const std::string& loader) {
  for (const char* raster : {"Tiff", "Png", "Jpeg", "Webp", "Gif"}) {
    if (loader.rfind(std::string("VipsForeignLoad") + raster, 0) == 0) return true;
  }
  return false;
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

struct OpenedFrame {
  VImage image;
  bool native = true;  // false: read through ImageMagick
};

// A file libvips recognises but whose loader fails (a 64-bit float TIFF, say) gets a
// second try through ImageMagick; when that fails too the native loader's reason stands.
OpenedFrame Open(const std::filesystem::path& file, int frame) {
  const std::string loader = NativeLoader(file);
  auto options = [frame] { return BaseOptions(frame); };
  if (loader.empty()) return {Load(file, false, options), false};
  try {
    return {Load(file, true, options), true};
  } catch (const VError& first) {
    if (!MagickMayReadWhatFailed(loader)) throw;
    const std::string reason = first.what();
    try {
      ForgetEarlierErrors();
      return {Load(file, false, options), false};
    } catch (const VError&) {
      throw VError(reason);
    }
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
void CheckFrame(const std::filesystem::path& file, bool native, TFrameHeader& header, int frame) {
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

// libvips' JPEG shrink-on-load rounds each side down, so a side may never shrink below 1
// pixel: a 1 x 20000 JPEG asked for shrink 8 would make an image 0 pixels wide, which
// libvips answers with an assertion that ends the program.
int JpegShrinkFactor(const TFrameHeader& header, int min_width, int min_height) {
  const int need_w = std::max(1, min_width > 0 ? min_width : header.width);
  const int need_h = std::max(1, min_height > 0 ? min_height : header.height);
  for (int shrink : {8, 4, 2}) {
    if (header.width / shrink >= need_w && header.height / shrink >= need_h) return shrink;
  }
  return 1;
}

// The alpha band brought to 0..255 from the range its format holds.
VImage AlphaToEightBits(const VImage& alpha, VipsInterpretation kind) {
  double max = 255.0;
  switch (alpha.format()) {
    case VIPS_FORMAT_UCHAR:
      return alpha;
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT:
      max = 65535.0;
      break;
    case VIPS_FORMAT_FLOAT:
    case VIPS_FORMAT_DOUBLE:
      max = kind == VIPS_INTERPRETATION_scRGB || kind == VIPS_INTERPRETATION_XYZ ? 1.0 : 255.0;
      break;
    default:
      break;
  }
  return alpha.linear(255.0 / max, 0.0).cast(VIPS_FORMAT_UCHAR);  // the cast rounds
}

// Brings any decoded frame to 8-bit sRGB or grey, each with an optional alpha band. The
// colour bands go through the profile alone and the alpha band is scaled by itself: an
// ICC transform to 8 bits would clip a 16-bit alpha band instead of scaling it.
VImage ToEightBitRgbOrGrey(VImage image) {
  const bool alpha = image.has_alpha();
  // Eight-bit sRGB or grey without a profile is ready as it is, alpha and all; splitting
  // and joining its bands cost an icon as much as its resampling.
  if (image.format() == VIPS_FORMAT_UCHAR && image.get_typeof(VIPS_META_ICC_NAME) == 0) {
    const VipsInterpretation kind = image.interpretation();
    const int colour_bands = image.bands() - (alpha ? 1 : 0);
    if ((kind == VIPS_INTERPRETATION_sRGB && colour_bands == 3) ||
        (kind == VIPS_INTERPRETATION_B_W && colour_bands == 1)) {
      return image;
    }
  }
  VImage alpha_band;
  if (alpha) {
    alpha_band = AlphaToEightBits(image[image.bands() - 1], image.interpretation());
    image = image.extract_band(0, VImage::option()->set("n", image.bands() - 1));
  }
  const VipsInterpretation source_kind = image.interpretation();
  const bool cmyk = source_kind == VIPS_INTERPRETATION_CMYK;
  const bool colour = image.bands() >= 3;
  if (image.get_typeof(VIPS_META_ICC_NAME) != 0) {
    try {
      // Black point compensation for grey keeps a scan's black and white pure, so it
      // is still stored as one bit per pixel whatever its profile's black point.
      image = image.icc_transform("srgb", VImage::option()
                                              ->set("embedded", true)
                                              ->set("depth", 8)
                                              ->set("intent", VIPS_INTENT_RELATIVE)
                                              ->set("black_point_compensation", !colour));
      // A grey profile gives neutral sRGB; the picture stays one band.
      if (!colour) image = image.colourspace(VIPS_INTERPRETATION_B_W);
    } catch (const VError&) {
      // A broken or mismatched profile is ignored; the plain conversion below still
      // gives sRGB.
      ForgetEarlierErrors();
    }
  }
  const VipsInterpretation kind = image.interpretation();
  if (kind == VIPS_INTERPRETATION_GREY16) {
    image = image.colourspace(VIPS_INTERPRETATION_B_W);
  } else if (kind != VIPS_INTERPRETATION_sRGB && kind != VIPS_INTERPRETATION_B_W &&
             vips_colourspace_issupported(image.get_image())) {
    image = image.colourspace(colour || cmyk ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W);
  }
  if (image.format() != VIPS_FORMAT_UCHAR) {
    image = image.cast(VIPS_FORMAT_UCHAR, VImage::option()->set("shift", true));
  }
  const int keep = image.bands() >= 3 ? 3 : 1;
  if (image.bands() != keep) image = image.extract_band(0, VImage::option()->set("n", keep));
  return alpha ? image.bandjoin(alpha_band) : image;
}

// CMYK through ImageMagick 6: libvips gets cyan, magenta and yellow, then the opacity
// where the black plate belongs, so an opaque picture would come out black. A CMYK
// Photoshop file's merged image is read directly; for anything else black is left out,
// which keeps the colours recognisable instead of drowning them.
VImage MendMagickCmyk(const std::filesystem::path& file, int frame, VImage image) {
  if (image.interpretation() != VIPS_INTERPRETATION_CMYK || image.bands() < 4) return image;
  if (frame == 0) {
    if (auto psd = ReadPsdCmykImage(file, kMaxDecodedPixels)) {
      const bool wide = psd->bits == 16;
      VipsImage* memory = vips_image_new_from_memory_copy(
          psd->samples.data(), psd->samples.size(), psd->width, psd->height, 4,
          wide ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
      if (!memory) throw VError();
      VImage cmyk =
          VImage(memory).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
      if (!psd->icc_profile.empty()) {
        vips_image_set_blob_copy(cmyk.get_image(), VIPS_META_ICC_NAME, psd->icc_profile.data(),
                                 psd->icc_profile.size());
      }
      return cmyk;
    }
  }
  VImage cmy = image.extract_band(0, VImage::option()->set("n", 3));
  VImage mended = cmy.bandjoin(VImage::black(cmy.width(), cmy.height()).cast(cmy.format()));
  // The fourth band is the alpha; kept where the picture is not fully opaque.
  const VImage alpha = image[3];
  const double opaque = alpha.format() == VIPS_FORMAT_UCHAR ? 255.0 : 65535.0;
  if (alpha.format() <= VIPS_FORMAT_USHORT && alpha.min() < opaque) {
    mended = mended.bandjoin(alpha);
  }
  return mended.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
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

struct TargetSize {
  int width = 0;
  int height = 0;
};

// What a picture over the decode cap is reduced to while it streams in: the size asked
// (the full size when none is), and no more than kMaxStreamedPixels, keeping its shape.
TargetSize StreamedTarget(const TFrameHeader& header, int min_width, int min_height) {
  double width = min_width > 0 ? std::min(min_width, header.width) : header.width;
  double height = min_height > 0 ? std::min(min_height, header.height) : header.height;
  const double pixels = width * height;
  if (pixels > static_cast<double>(kMaxStreamedPixels)) {
    const double ratio = std::sqrt(static_cast<double>(kMaxStreamedPixels) / pixels);
    width *= ratio;
    height *= ratio;
  }
  return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

// Whether the loader can hand the picture over row by row from the top: interlaced PNG
// and progressive JPEG need the whole picture in memory before the first row.
bool StreamsInOrder(const VImage& image, const std::string& format) {
  if (format != "jpeg" && format != "png" && format != "tiff") return false;
  return IntField(image, "interlaced", 0) == 0;
}

// A zlib stream expands at most 1032-fold and a PNG row holds at least one bit per pixel,
// so a PNG of n bytes holds at most 8256 n pixels.
bool PngClaimsMoreThanItHolds(const std::filesystem::path& file, const TFrameHeader& header) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  if (error) return false;
  const long long pixels = static_cast<long long>(header.width) * header.height;
  return pixels / 8256 > static_cast<long long>(bytes);
}

// Resizes to exactly width x height while the rows stream through; alpha is carried
// premultiplied so that transparent pixels lend no colour.
VImage ReduceExactly(VImage image, TargetSize target) {
  if (image.width() == target.width && image.height() == target.height) return image;
  const double hscale = static_cast<double>(target.width) / image.width();
  const double vscale = static_cast<double>(target.height) / image.height();
  const bool alpha = image.has_alpha();
  if (alpha) image = image.premultiply();
  image = image.resize(hscale, VImage::option()->set("vscale", vscale));
  if (alpha) image = image.unpremultiply();
  image = image.cast(VIPS_FORMAT_UCHAR);
  if (image.width() != target.width || image.height() != target.height) {
    image = image.embed(0, 0, target.width, target.height,
                        VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  return image;
}

struct AssemblyJob {
  const std::filesystem::path* file = nullptr;
  TBitmapAssembler* assembler = nullptr;
  std::exception_ptr failure;
};

// libvips hands the rows over in order, top first, whatever thread computed them.
int TakeRows(VipsRegion* region, VipsRect* area, void* job_pointer) {
  auto* job = static_cast<AssemblyJob*>(job_pointer);
  try {
    CheckPictureTime(*job->file);
    job->assembler->AddRows(VIPS_REGION_ADDR(region, area->left, area->top),
                            VIPS_REGION_LSKIP(region), area->height);
    return 0;
  } catch (...) {
    job->failure = std::current_exception();
    return -1;
  }
}

// Below this many decoded pixels a picture is pulled on the calling thread: starting
// libvips' workers for a few strips costs more than the work they would share (200 icons
// of 256 x 256 took 1.6 times as long on the workers).
constexpr long long kThreadedAssemblyPixels = 1LL << 20;

// Runs the finished pipeline on libvips' worker threads and takes its rows into the
// bitmap in order as they come, so the picture is never held twice and sequential
// loaders are read top to bottom; small pictures are pulled strip by strip here instead.
TPictureBitmap Assemble(const std::filesystem::path& file, const VImage& image, bool lossy,
                        long long decoded_pixels) {
  TBitmapAssembler assembler({image.width(), image.height(), image.bands(), lossy});
  if (decoded_pixels < kThreadedAssemblyPixels) {
    vips::VRegion region = image.region();
    constexpr int kStripRows = 16;
    for (int top = 0; top < image.height(); top += kStripRows) {
      CheckPictureTime(file);
      const int rows = std::min(kStripRows, image.height() - top);
      region.prepare(0, top, image.width(), rows);
      assembler.AddRows(region.addr(0, top), region.stride(), rows);
    }
    return assembler.Finish();
  }
  AssemblyJob job{&file, &assembler, nullptr};
  if (vips_sink_disc(image.get_image(), TakeRows, &job) != 0) {
    if (job.failure) std::rethrow_exception(job.failure);
    throw VError();
  }
  return assembler.Finish();
}

// A picture over the decode cap: read once, sequentially, and reduced on the fly.
VImage LoadReduced(const std::filesystem::path& file, int frame, const OpenedFrame& opened,
                   const TFrameHeader& header, int min_width, int min_height) {
  const std::string size_text =
      std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
  if (!opened.native || !StreamsInOrder(opened.image, header.format)) {
    throw PictureReadError("Picture " + Describe(file) + " is too large to read (" + size_text +
                           (opened.native ? ", interlaced or of a format read only whole)" : ")"));
  }
  if (header.format == "png" && PngClaimsMoreThanItHolds(file, header)) {
    throw PictureReadError("Picture " + Describe(file) + " is damaged: it claims " + size_text +
                           " but holds far less data");
  }
  const TargetSize target = StreamedTarget(header, min_width, min_height);
  const int shrink =
      header.format == "jpeg" ? JpegShrinkFactor(header, target.width, target.height) : 1;
  const VImage loaded = Load(file, true, [frame, shrink] {
    VOption* options = BaseOptions(frame)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    if (shrink > 1) options->set("shrink", shrink);
    return options;
  });
  return ReduceExactly(ToEightBitRgbOrGrey(loaded), target);
}

// Runs read() side by side with other reads; when libvips fails, runs it once more alone
// and reports the reason of that run, which is this picture's own.
template <typename Read>
auto WithOwnErrors(const std::filesystem::path& file, const Read& read) -> decltype(read()) {
  {
    Gate().EnterShared();
    struct Leave {
      ~Leave() { Gate().LeaveShared(); }
    } leave;
    try {
      return read();
    } catch (const VError&) {
      // Told again below, alone.
    }
  }
  Gate().EnterAlone();
  t_reading_alone = true;
  struct Leave {
    ~Leave() {
      t_reading_alone = false;
      Gate().LeaveAlone();
    }
  } leave;
  vips_error_clear();
  try {
    return read();
  } catch (const VError& e) {
    throw ReadFailure(file, e);
  }
}

}  // namespace

TFrameHeader ReadFrameHeaderWithVips(const std::filesystem::path& file, int frame) {
  EnsureVipsStarted();
  return WithOwnErrors(file, [&] {
    const OpenedFrame opened = Open(file, frame);
    TFrameHeader header = HeaderOf(opened.image, opened.native);
    RefuseDrawingMagickFormat(file, header.format);
    CheckFrame(file, opened.native, header, frame);
    return header;
  });
}

TDecodedFrame DecodeFrameWithVips(const std::filesystem::path& file, int frame, int min_width,
                                  int min_height) {
  EnsureVipsStarted();
  return WithOwnErrors(file, [&]() -> TDecodedFrame {
    int want_width = min_width;
    int want_height = min_height;
    const OpenedFrame opened = Open(file, frame);
    const bool native = opened.native;
    TFrameHeader header = HeaderOf(opened.image, native);
    RefuseDrawingMagickFormat(file, header.format);
    CheckFrame(file, native, header, frame);
    const bool jpeg = header.format == "jpeg";
    const bool webp = header.format == "webp";
    if (header.orientation >= 5) std::swap(want_width, want_height);  // to stored orientation
    if (jpeg && ClaimsMoreThanItHolds(file, header)) {
      throw PictureReadError("Picture " + Describe(file) + " is damaged: it claims " +
                             std::to_string(header.width) + " x " + std::to_string(header.height) +
                             " pixels but holds far less data");
    }
    const int shrink = jpeg ? JpegShrinkFactor(header, want_width, want_height) : 1;
    // WebP decodes at a reduced scale, so a lying header costs no more than the cell.
    const double webp_scale =
        webp ? WebpScale(header.width, header.height, want_width, want_height) : 1.0;
    const long long pixels =
        webp ? static_cast<long long>(header.width * webp_scale) *
                   static_cast<long long>(header.height * webp_scale)
             : static_cast<long long>(header.width / shrink) * (header.height / shrink);
    VImage loaded;
    VImage image;
    if (pixels > kMaxDecodedPixels) {
      image = LoadReduced(file, frame, opened, header, want_width, want_height);
      loaded = image;
    } else {
      loaded = Load(file, native, [frame, shrink, webp_scale] {
        VOption* options = BaseOptions(frame)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
        if (shrink > 1) options->set("shrink", shrink);
        if (webp_scale < 1.0) options->set("scale", webp_scale);
        return options;
      });
      if (!native) loaded = MendMagickCmyk(file, frame, loaded);
      image = ShrinkPhotoToFit(loaded, ToEightBitRgbOrGrey(loaded), header.format, want_width,
                               want_height);
    }
    // A decoder that overruns the picture's time is stopped from outside.
    const auto stop_loaded = KillWhenTimeIsUp(loaded);
    const auto stop_image = KillWhenTimeIsUp(image);
    TDecodedFrame decoded;
    try {
      decoded.bitmap = Assemble(file, image, jpeg, pixels);
    } catch (const VError&) {
      CheckPictureTime(file);
      throw;
    }
    decoded.orientation = header.orientation;
    decoded.full_width = header.width;
    decoded.full_height = header.height;
    return decoded;
  });
}

std::vector<TDecodedFrame> DecodeFramesWithVips(const std::filesystem::path& file, int first,
                                                int count) {
  EnsureVipsStarted();
  ForgetEarlierErrors();
  try {
    if (NativeLoader(file).empty()) {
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
    throw ReadFailure(file, e);
  }
}

}  // namespace velliro
