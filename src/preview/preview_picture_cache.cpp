#include "preview/preview_picture_cache.h"

#include <exception>
#include <system_error>

#include "imaging/picture_reader.h"

namespace velliro {

int PreviewPictureCache::GetPreviewPicture(const std::filesystem::path& file, int frame) {
  // Names compare exactly: on this file system a.jpg and A.jpg are two pictures.
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    if (pictures_[i].frame == frame && pictures_[i].file == file) return static_cast<int>(i);
  }
  PreviewPicture picture;
  picture.file = file;
  picture.frame = frame;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    try {
      TPictureSize full;
      picture.bitmap = ReadPicture(file, TReadParams{frame, kPreviewPageBox, kPreviewPageBox}, &full);
      picture.size = {full.width, full.height};
    } catch (const std::exception&) {
      // An unreadable picture leaves its cell empty, as on the real page.
      picture.bitmap = TPictureBitmap();
      picture.size = {};
    }
  }
  pictures_.push_back(std::move(picture));
  return static_cast<int>(pictures_.size()) - 1;
}

}  // namespace velliro
