#include "imagelist/frame_counter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "imagelist/utf8_path.h"
#include "imaging/format_table.h"
#include "imaging/jpeg_header.h"

namespace velliro {
namespace {

// A PNG whose signature and first chunk (the header) are in place: one frame, as the
// general reader would count it, without starting it.
bool HasPngHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[24] = {};
  if (!in.read(head, sizeof head)) return false;
  if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(head);
  const unsigned long width = p[16] << 24 | p[17] << 16 | p[18] << 8 | p[19];
  const unsigned long height = p[20] << 24 | p[21] << 16 | p[22] << 8 | p[23];
  return width > 0 && height > 0;
}

// The frame count from the first bytes alone, for the formats that hold one frame and
// make up most lists; 0 when the general reader must judge the file.
int QuickFrameCount(const std::filesystem::path& file) {
  if (IsCameraRawFile(file)) return 0;
  if (HasPngHeader(file)) return 1;
  if (ReadJpegHeader(file)) return 1;
  return 0;
}

}  // namespace

int FramesToAdd(const QString& path) {
  const QByteArray utf8 = path.toUtf8();
  const std::filesystem::path file =
      PathFromUtf8(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || !IsPictureFile(file)) return 0;
  if (const int frames = QuickFrameCount(file)) return frames;
  return FrameCount(file);
}

FrameCounter::FrameCounter(QStringList files)
    : files_(std::move(files)), counts_(static_cast<std::size_t>(files_.size()), -1) {
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  const int wanted = std::min<int>(threads, static_cast<int>(files_.size()));
  for (int i = 0; i < wanted; ++i) workers_.emplace_back([this] { Work(); });
}

FrameCounter::~FrameCounter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  for (auto& worker : workers_) worker.join();
}

void FrameCounter::Work() {
  for (;;) {
    int k = 0;
    {
      std::lock_guard lock(mutex_);
      if (stop_ || next_ >= files_.size()) return;
      k = next_++;
    }
    int frames = 0;
    try {
      frames = FramesToAdd(files_[k]);
    } catch (...) {
      frames = 0;  // a file that cannot be judged is skipped like an unreadable one
    }
    {
      std::lock_guard lock(mutex_);
      counts_[static_cast<std::size_t>(k)] = frames;
    }
    done_.notify_all();
  }
}

int FrameCounter::Result(int k, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const auto index = static_cast<std::size_t>(k);
  done_.wait_for(lock, timeout, [&] { return counts_[index] >= 0; });
  return counts_[index];
}

}  // namespace velliro
