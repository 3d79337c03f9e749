#include "pdf/jpeg_encoder.h"

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace velliro {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct VectorDestination {
  jpeg_destination_mgr base;
  std::vector<std::uint8_t>* out;
};

constexpr std::size_t kChunk = 1 << 16;

void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void OutputMessage(j_common_ptr) {}  // warnings are not shown anywhere

// Grows the vector; a failed allocation becomes a libjpeg error so that no C++
// exception crosses libjpeg's C frames.
bool Grow(VectorDestination* dest, std::size_t used) {
  try {
    dest->out->resize(used + kChunk);
  } catch (...) {
    return false;
  }
  dest->base.next_output_byte = dest->out->data() + used;
  dest->base.free_in_buffer = kChunk;
  return true;
}

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  if (!Grow(dest, 0)) {
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  // libjpeg calls this only with the whole buffer full.
  if (!Grow(dest, dest->out->size())) {
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->resize(dest->out->size() - dest->base.free_in_buffer);
}

// The only function that holds a setjmp point: it has no local with a destructor, so
// the longjmp of an error skips nothing that needs cleaning up.
bool Compress(const TPictureBitmap& bitmap, int quality, std::vector<std::uint8_t>& out,
              ErrorManager& errors) {
  jpeg_compress_struct cinfo;
  VectorDestination dest;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = OutputMessage;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  dest.base.init_destination = InitDestination;
  dest.base.empty_output_buffer = EmptyOutputBuffer;
  dest.base.term_destination = TermDestination;
  dest.out = &out;
  cinfo.dest = &dest.base;

  cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width());
  cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;  // the bitmap's byte order; same result as RGB input
  jpeg_set_defaults(&cinfo);           // YCbCr, 2x2 chroma, JFIF, standard Huffman tables
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = FALSE;
  cinfo.smoothing_factor = 0;
  cinfo.write_JFIF_header = TRUE;

  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(bitmap.Row(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJPEG(const TPictureBitmap& bitmap, int quality) {
  if (bitmap.PixelFormat() != TPixelFormat::pf24RGB) {
    throw std::invalid_argument("JPEG needs a colour bitmap");
  }
  std::vector<std::uint8_t> out;
  ErrorManager errors{};
  if (!Compress(bitmap, quality, out, errors)) {
    throw std::runtime_error(std::string("JPEG compression failed: ") + errors.message);
  }
  return out;
}

}  // namespace velliro
