#include "imaging/picture_reader.h"

namespace velliro {

TPictureBitmap ReadPicture(const std::filesystem::path& file, const TReadParams&, TPictureSize*) {
  throw PictureReadError("Cannot read picture \"" + file.string() + "\": not implemented yet");
}

TPictureSize ReadPictureSize(const std::filesystem::path& file, int) {
  throw PictureReadError("Cannot read picture \"" + file.string() + "\": not implemented yet");
}

}  // namespace velliro
