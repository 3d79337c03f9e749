/*
 * Decodes camera raw files with LibRaw into 8-bit grey or RGB bitmaps. Each call gets its own
 * LibRaw instance from Open, which silences LibRaw's messages and ties its progress callback to
 * the picture time limit. ReadRawHeader only opens the file and reports the upright size.
 * DecodeRawFrame picks half or full size, unpacks, processes and copies the result out through
 * TBitmapAssembler.
 */
#include "imaging/raw_frame_reader.h"

#include <libraw/libraw.h>

#include <memory>
#include <string>
#include <utility>

#include "imaging/frame_to_bitmap.h"
#include "imaging/picture_reader.h"
#include "imaging/picture_time_limit.h"

namespace velliro {
namespace {

// Turns a LibRaw return code into PictureReadError carrying LibRaw's text for that code.
[[noreturn]] void Fail(const std::filesystem::path& file, int code) {
  throw PictureReadError("Cannot read camera raw picture \"" + file.string() +
                         "\": " + libraw_strerror(code));
}

// LibRaw prints damaged data and failed allocations on standard error by default; the
// failure reaches the user through our exceptions instead.
void IgnoreDataError(void*, const char*, const int) {}
void IgnoreMemoryError(void*, const char*, const char*) {}

// Non-zero stops LibRaw's processing once the picture's time is up.
int StopWhenLate(void*, enum LibRaw_progress, int, int) { return PictureTimeIsUp() ? 1 : 0; }

// LibRaw's state is large; it lives on the heap, one per call, so calls can run in parallel.
std::unique_ptr<LibRaw> Open(const std::filesystem::path& file) {
  auto raw = std::make_unique<LibRaw>(0);
  raw->set_dataerror_handler(IgnoreDataError, nullptr);
  raw->set_memerror_handler(IgnoreMemoryError, nullptr);
  raw->set_progress_handler(StopWhenLate, nullptr);
  const int rc = raw->open_file(file.c_str());
  if (rc != LIBRAW_SUCCESS) Fail(file, rc);
  return raw;
}

std::pair<int, int> UprightSize(const LibRaw& raw) {
  const auto& sizes = raw.imgdata.sizes;
  // Bit 4 of flip marks a quarter turn, so width and height swap. For example, flip 6 gives 6 & 4
  // = 4, and a 4000 x 6000 size reads as 6000 x 4000.
  const bool turned = (sizes.flip & 4) != 0;
  return turned ? std::pair{static_cast<int>(sizes.height), static_cast<int>(sizes.width)}
                : std::pair{static_cast<int>(sizes.width), static_cast<int>(sizes.height)};
}

}  // namespace

TFrameHeader ReadRawHeader(const std::filesystem::path& file) {
  const auto raw = Open(file);
  TFrameHeader header;
  std::tie(header.width, header.height) = UprightSize(*raw);
  header.format = "raw";
  return header;
}

TDecodedFrame DecodeRawFrame(const std::filesystem::path& file, int min_width, int min_height) {
  const auto raw = Open(file);
  const auto [width, height] = UprightSize(*raw);
  // An upright 6000 x 4000 picture with a minimum of 2000 x 1500 gives 3000 >= 2000 and 2000 >=
  // 1500, so it is decoded at half size. A zero in either minimum means full size.
  const bool half =
      min_width > 0 && min_height > 0 && width / 2 >= min_width && height / 2 >= min_height;
  // Pixels actually decoded: 6000*4000/4 = 6,000,000 at half size.
  const long long pixels = static_cast<long long>(width) * height / (half ? 4 : 1);
  if (width <= 0 || height <= 0 || pixels > kMaxDecodedPixels) {
    throw PictureReadError("Camera raw picture \"" + file.string() + "\" is too large or empty");
  }
  auto& params = raw->imgdata.params;
  params.output_bps = 8;
  params.use_camera_wb = 1;  // the white balance the photographer saw
  params.use_camera_matrix = 1;
  params.half_size = half ? 1 : 0;
  if (int rc = raw->unpack(); rc != LIBRAW_SUCCESS) Fail(file, rc);
  // The time is checked between unpacking and processing, the two long steps.
  CheckPictureTime(file);
  // A failed dcraw_process may be LibRaw stopping at StopWhenLate's request, so CheckPictureTime
  // gets the first say and Fail runs only afterwards.
  if (int rc = raw->dcraw_process(); rc != LIBRAW_SUCCESS) {
    CheckPictureTime(file);
    Fail(file, rc);
  }
  int rc = LIBRAW_SUCCESS;
  libraw_processed_image_t* image = raw->dcraw_make_mem_image(&rc);
  if (!image) Fail(file, rc);
  // Frees the memory image with LibRaw's own call on every exit from here on, including the throw
  // just below.
  const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> owner(
      image, LibRaw::dcraw_clear_mem);
  if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 ||
      (image->colors != 1 && image->colors != 3)) {
    throw PictureReadError("Camera raw picture \"" + file.string() + "\" has an unusual layout");
  }
  // Demosaiced sensor data is never bilevel, hence lossy.
  TBitmapAssembler assembler({image->width, image->height, image->colors, true});
  // Rows are tightly packed at width*colors bytes each, and all height rows go in one call.
  assembler.AddRows(image->data, static_cast<std::size_t>(image->width) * image->colors,
                    image->height);
  TDecodedFrame decoded;
  decoded.bitmap = assembler.Finish();
  // Full size is the upright size before halving, so a half-size decode of the example still
  // reports 6000 x 4000.
  decoded.full_width = width;
  decoded.full_height = height;
  return decoded;
}

}  // namespace velliro
