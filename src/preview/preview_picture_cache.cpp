/*
 * Keeps each picture the preview shows, keyed by file and frame, in a vector whose indices the
 * grid stores. Entries are only appended or all cleared, so an index stays valid until Clear.
 * Prefetch reads missing pictures on several threads into a separate vector and appends them
 * afterwards. Each entry also keeps its last turned and resampled copy, which Fitted rebuilds only
 * when the angle or box changes.
 */
#include "preview/preview_picture_cache.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "imaging/picture_reader.h"
#include "imaging/picture_transform.h"

namespace velliro {
namespace {

PreviewPicture ReadPreviewPicture(const std::filesystem::path& file, int frame) {
  PreviewPicture picture;
  picture.file = file;
  picture.frame = frame;
  std::error_code ec;
  // A missing file, or an error while checking, gives an entry with an empty bitmap and zero size,
  // and the reader is not called.
  if (!std::filesystem::exists(file, ec)) return picture;
  try {
    TPictureSize full;
    // The reduced size is asked for at 500 x 500, while full reports the stored size kept in
    // picture.size.
    picture.bitmap = ReadPicture(file, TReadParams{frame, kPreviewPageBox, kPreviewPageBox}, &full);
    picture.size = {full.width, full.height};
  } catch (const std::exception&) {
    // An unreadable picture leaves its cell empty, as on the real page.
    picture.bitmap = TPictureBitmap();
    picture.size = {};
  }
  return picture;
}

}  // namespace

int PreviewPictureCache::Find(const std::filesystem::path& file, int frame) const {
  // Names compare exactly: on this file system a.jpg and A.jpg are two pictures.
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    if (pictures_[i].frame == frame && pictures_[i].file == file) return static_cast<int>(i);
  }
  return -1;
}

int PreviewPictureCache::GetPreviewPicture(const std::filesystem::path& file, int frame) {
  const int found = Find(file, frame);
  if (found >= 0) return found;
  pictures_.push_back(ReadPreviewPicture(file, frame));
  return static_cast<int>(pictures_.size()) - 1;
}

void PreviewPictureCache::Prefetch(const std::vector<Key>& keys) {
  std::vector<Key> missing;
  for (const Key& key : keys) {
    // Skips keys already cached and repeats within keys, so each picture is read once.
    if (Find(key.first, key.second) < 0 &&
        std::find(missing.begin(), missing.end(), key) == missing.end()) {
      missing.push_back(key);
    }
  }
  if (missing.empty()) return;
  std::vector<PreviewPicture> read(missing.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each thread claims the next unread index from the shared counter, so the work is split as
    // threads free up and each slot of read is written by one thread only.
    for (std::size_t i = next++; i < missing.size(); i = next++) {
      read[i] = ReadPreviewPicture(missing[i].first, missing[i].second);
    }
  };
  const std::size_t threads =
      std::min<std::size_t>(missing.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::jthread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  // The calling thread works too, so only threads - 1 helpers are started.
  work();
  // Destroying the jthreads joins them, so every read has finished before its result is used.
  pool.clear();
  // Appended in key order after all reads, so pictures_ is never touched by the workers.
  for (PreviewPicture& p : read) pictures_.push_back(std::move(p));
}

const TPictureBitmap& PreviewPictureCache::Fitted(int index, int angle, int width, int height) {
  PreviewPicture& p = pictures_.at(static_cast<std::size_t>(index));
  // Rebuilt when there is no copy yet or when the angle, width or height differs.
  if (p.fitted.IsEmpty() || p.fitted_angle != angle || p.fitted.Width() != width ||
      p.fitted.Height() != height) {
    p.fitted =
        ResamplePicture(angle != 0 ? RotatePicture(p.bitmap, angle) : p.bitmap, width, height);
    p.fitted_angle = angle;
  }
  return p.fitted;
}

}  // namespace velliro
