#include "imaging/jpeg_scaled_reader.h"

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "imaging/jpeg_header.h"
#include "imaging/picture_reader.h"

namespace velliro {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings pass, as with the general reader, except data that ends early: a cut file
// is reported, not shown with a grey lower part.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

int ScaledSide(int side, int m) {
  return static_cast<int>((static_cast<long long>(side) * m + 7) / 8);
}

std::string Describe(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

// What the decode needs from the header pass; filled while libjpeg may still jump out.
struct Plan {
  bool taken = false;
  int orientation = 1;
  int full_width = 0;
  int full_height = 0;
  int out_width = 0;
  int out_height = 0;
};

// Every 8 x 8 block costs at least one bit, so a file of n bytes holds at most 512 n
// pixels; a header claiming far more is forged or cut.
bool ClaimsMoreThanItHolds(const std::filesystem::path& file, int width, int height) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  if (error) return false;
  return static_cast<long long>(width) * height / 4096 > static_cast<long long>(bytes);
}

bool StartsAsJpeg(std::FILE* in) {
  unsigned char mark[3] = {};
  const bool jpeg =
      std::fread(mark, 1, 3, in) == 3 && mark[0] == 0xFF && mark[1] == 0xD8 && mark[2] == 0xFF;
  std::rewind(in);
  return jpeg;
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// An RGB profile that calls itself sRGB ("sRGB IEC61966-2.1", "sRGB built-in", ...): its
// pixels are what the bitmap holds anyway, so colour management would change nothing.
bool IsSrgbProfile(const unsigned char* icc, std::size_t size) {
  if (size < 132 || std::memcmp(icc + 16, "RGB ", 4) != 0 ||
      std::memcmp(icc + 36, "acsp", 4) != 0) {
    return false;
  }
  const std::uint32_t tags = BigEndian32(icc + 128);
  for (std::uint32_t i = 0; i < tags && 132 + 12 * std::size_t{i} + 12 <= size; ++i) {
    const unsigned char* entry = icc + 132 + 12 * std::size_t{i};
    if (std::memcmp(entry, "desc", 4) != 0) continue;
    const std::size_t at = BigEndian32(entry + 4);
    const std::size_t length = BigEndian32(entry + 8);
    if (at >= size || length > size - at || length < 16) return false;
    const unsigned char* tag = icc + at;
    if (std::memcmp(tag, "desc", 4) == 0) {  // version 2: counted ASCII text
      return BigEndian32(tag + 8) >= 4 && std::memcmp(tag + 12, "sRGB", 4) == 0;
    }
    if (std::memcmp(tag, "mluc", 4) == 0 && length >= 28) {  // version 4: UTF-16 records
      const std::size_t text_at = BigEndian32(tag + 20);
      const std::size_t text_length = BigEndian32(tag + 24);
      static const unsigned char kSrgb16[] = {0, 's', 0, 'R', 0, 'G', 0, 'B'};
      return text_length >= 8 && text_at < length && text_length <= length - text_at &&
             std::memcmp(tag + text_at, kSrgb16, 8) == 0;
    }
    return false;
  }
  return false;
}

}  // namespace

int JpegScaleNumerator(int width, int height, int need_width, int need_height) {
  const int need_w = need_width > 0 ? need_width : width;
  const int need_h = need_height > 0 ? need_height : height;
  for (int m = 1; m < 8; ++m) {
    if (ScaledSide(width, m) >= need_w && ScaledSide(height, m) >= need_h) return m;
  }
  return 8;
}

namespace {

// Everything the decode touches lives here, outside the function that calls setjmp, so
// nothing in that function changes between setjmp and a jump back.
struct Decoding {
  std::FILE* in = nullptr;
  std::filesystem::path file;
  int min_width = 0;  // stored orientation once the header is read
  int min_height = 0;
  const TSizeWanted* size_for = nullptr;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  bool created = false;
  Plan plan;
  TDecodedFrame decoded;
  std::vector<JSAMPROW> rows;
  std::string exif;

  ~Decoding() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

enum class Outcome { Declined, Decoded, Failed, TooLarge, Damaged };

Outcome Run(Decoding& d) {
  d.info.err = jpeg_std_error(&d.errors.base);
  d.errors.base.error_exit = OnError;
  d.errors.base.emit_message = OnMessage;
  if (setjmp(d.errors.jump)) return d.plan.taken ? Outcome::Failed : Outcome::Declined;
  jpeg_create_decompress(&d.info);
  d.created = true;
  jpeg_stdio_src(&d.info, d.in);
  jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&d.info, TRUE);

  // A profile other than sRGB (or one in several pieces) needs colour management.
  bool foreign_profile = false;
  for (jpeg_saved_marker_ptr m = d.info.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 2 && m->data_length >= 12 &&
        std::memcmp(m->data, "ICC_PROFILE\0", 12) == 0) {
      const bool whole = m->data_length > 14 && m->data[12] == 1 && m->data[13] == 1;
      if (!whole || !IsSrgbProfile(m->data + 14, m->data_length - 14)) foreign_profile = true;
    } else if (m->marker == JPEG_APP0 + 1 && d.exif.empty() && m->data_length > 6 &&
               std::memcmp(m->data, "Exif\0\0", 6) == 0) {
      d.exif.assign(reinterpret_cast<const char*>(m->data) + 6, m->data_length - 6);
    }
  }
  const J_COLOR_SPACE space = d.info.jpeg_color_space;
  // Colour management and CMYK stay with the general reader.
  if (foreign_profile || (space != JCS_YCbCr && space != JCS_RGB && space != JCS_GRAYSCALE)) {
    return Outcome::Declined;
  }
  d.plan.taken = true;
  if (!d.exif.empty()) {
    TJpegHeader header;
    ReadExifBlock(d.exif, header);
    d.plan.orientation = header.orientation;
  }
  d.plan.full_width = static_cast<int>(d.info.image_width);
  d.plan.full_height = static_cast<int>(d.info.image_height);
  const bool turned = d.plan.orientation >= 5;
  if (*d.size_for) {
    const TPictureSize need =
        (*d.size_for)(turned ? TPictureSize{d.plan.full_height, d.plan.full_width}
                             : TPictureSize{d.plan.full_width, d.plan.full_height});
    d.min_width = need.width;
    d.min_height = need.height;
  }
  if (turned) std::swap(d.min_width, d.min_height);  // to stored orientation
  const int m =
      JpegScaleNumerator(d.plan.full_width, d.plan.full_height, d.min_width, d.min_height);
  d.info.scale_num = static_cast<unsigned>(m);
  d.info.scale_denom = 8;
  d.info.out_color_space = JCS_EXT_BGR;  // the bitmap's own order, grey included
  jpeg_calc_output_dimensions(&d.info);
  d.plan.out_width = static_cast<int>(d.info.output_width);
  d.plan.out_height = static_cast<int>(d.info.output_height);
  if (static_cast<long long>(d.plan.out_width) * d.plan.out_height > kMaxDecodedPixels) {
    return Outcome::TooLarge;
  }
  if (ClaimsMoreThanItHolds(d.file, d.plan.full_width, d.plan.full_height)) {
    return Outcome::Damaged;
  }
  d.decoded.bitmap = TPictureBitmap(d.plan.out_width, d.plan.out_height, TPixelFormat::pf24RGB);
  d.rows.resize(static_cast<std::size_t>(d.plan.out_height));
  for (int y = 0; y < d.plan.out_height; ++y) {
    d.rows[static_cast<std::size_t>(y)] = d.decoded.bitmap.Row(y);
  }
  jpeg_start_decompress(&d.info);
  while (d.info.output_scanline < d.info.output_height) {
    jpeg_read_scanlines(&d.info, d.rows.data() + d.info.output_scanline,
                        d.info.output_height - d.info.output_scanline);
  }
  jpeg_finish_decompress(&d.info);
  return Outcome::Decoded;
}

}  // namespace

std::optional<TDecodedFrame> DecodeJpegScaled(const std::filesystem::path& file, int min_width,
                                              int min_height, const TSizeWanted& size_for) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
  if (!in || !StartsAsJpeg(in.get())) return std::nullopt;
  Decoding d;
  d.in = in.get();
  d.file = file;
  d.min_width = min_width;
  d.min_height = min_height;
  d.size_for = &size_for;
  const Outcome outcome = Run(d);
  const std::string size_text =
      std::to_string(d.plan.full_width) + " x " + std::to_string(d.plan.full_height) + " pixels";
  switch (outcome) {
    case Outcome::Declined:
      return std::nullopt;  // the general reader takes it, and tells what is wrong
    case Outcome::Failed: {
      // In the same plain words as the general reader.
      std::string reason = d.errors.message;
      if (reason.find("Premature end") != std::string::npos) {
        reason = "the file is cut short (" + reason + ")";
      }
      throw PictureReadError(ReadFailureMessage(file, reason));
    }
    case Outcome::TooLarge:
      throw PictureReadError("Picture " + Describe(file) + " is too large (" + size_text + ")");
    case Outcome::Damaged:
      throw PictureReadError("Picture " + Describe(file) + " is damaged: it claims " + size_text +
                             " but holds far less data");
    case Outcome::Decoded:
      break;
  }
  d.decoded.orientation = d.plan.orientation;
  d.decoded.full_width = d.plan.full_width;
  d.decoded.full_height = d.plan.full_height;
  return std::move(d.decoded);
}

}  // namespace velliro
