#include "imaging/frame_batch_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "imaging/format_table.h"
#include "imaging/tiff_batch_reader.h"
#include "imaging/vips_frame_reader.h"

namespace velliro {
namespace {

// Frames up to this size are read in batches; larger ones cost far more to decode than
// to find, and would make a batch large.
constexpr long long kBatchFramePixels = 1LL << 20;
// Pixels of one batch, and of all batches waiting here.
constexpr long long kBatchPixels = 1LL << 24;
constexpr long long kCachePixels = 1LL << 25;
constexpr int kMaxBatchFrames = 1024;
constexpr std::size_t kMaxBatches = 64;
constexpr std::size_t kMaxFacts = 1024;

// A file as it is now: a changed or replaced file is another key.
struct FileKey {
  std::filesystem::path path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified_ns = 0;

  bool operator<(const FileKey& other) const {
    return std::tie(path, device, inode, size, modified_ns) <
           std::tie(other.path, other.device, other.inode, other.size, other.modified_ns);
  }
  bool operator==(const FileKey& other) const { return !(*this < other) && !(other < *this); }
};

std::optional<FileKey> KeyOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileKey{file, info.st_dev, info.st_ino, info.st_size,
                 static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// Only TIFF and GIF files are worth a look at their frame count.
bool LooksLikeTiffOrGif(const std::filesystem::path& file) {
  char head[4] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(head, sizeof head);
  if (in.gcount() < 4) return false;
  const std::string magic(head, 4);
  return magic == std::string("II*\0", 4) || magic == std::string("MM\0*", 4) || magic == "GIF8";
}

struct FileFacts {
  bool tiff = false;
  int frame_count = 1;
  long long frame_pixels = 0;
  bool batched = false;
};

struct Batch {
  FileKey key;
  int first = 0;
  int count = 0;
  bool loading = true;
  bool failed = false;
  std::vector<std::optional<TDecodedFrame>> frames;
  std::vector<TFrameHeader> headers;
  int waiting = 0;  // frames not handed out yet
  long long pixels = 0;
};

class BatchCache {
 public:
  static BatchCache& Instance() {
    static BatchCache cache;
    return cache;
  }

  // The frame's pixels (take) or just its header, from its batch; nothing to read alone.
  std::optional<TDecodedFrame> Find(const std::filesystem::path& file, int frame, bool take,
                                    TFrameHeader* header) {
    // Frame 0 is read alone, so files of one frame never pay for a look at their count;
    // the batches start at frame 1.
    if (frame < 1 || IsCameraRawFile(file)) return std::nullopt;
    const std::optional<FileKey> key = KeyOf(file);
    if (!key) return std::nullopt;
    const FileFacts facts = Facts(*key, file);
    if (!facts.batched || frame >= facts.frame_count) return std::nullopt;

    std::unique_lock lock(mutex_);
    for (;;) {
      std::shared_ptr<Batch> batch = Covering(*key, frame);
      if (!batch) {
        const int count = std::min({facts.frame_count - frame, kMaxBatchFrames,
                                    static_cast<int>(kBatchPixels / facts.frame_pixels)});
        if (count < 2) return std::nullopt;
        batch = std::make_shared<Batch>();
        batch->key = *key;
        batch->first = frame;
        batch->count = count;
        batches_.push_back(batch);
        lock.unlock();
        Load(*batch, file, facts.tiff);
        lock.lock();
        batch->loading = false;
        loaded_.notify_all();
        Evict(batch);
      }
      if (batch->loading) {
        loaded_.wait(lock);
        continue;
      }
      if (batch->failed) return std::nullopt;
      const std::size_t k = static_cast<std::size_t>(frame - batch->first);
      std::optional<TDecodedFrame>& slot = batch->frames[k];
      if (!slot) return std::nullopt;  // handed out before: read again on its own
      if (header) {
        *header = batch->headers[k];
        header->frame_count = facts.frame_count;
      }
      if (!take) return std::nullopt;
      std::optional<TDecodedFrame> result = std::move(slot);
      slot.reset();
      batch->pixels -= static_cast<long long>(result->full_width) * result->full_height;
      if (--batch->waiting == 0) Drop(batch);
      return result;
    }
  }

 private:
  FileFacts Facts(const FileKey& key, const std::filesystem::path& file) {
    {
      std::lock_guard lock(mutex_);
      if (const auto it = facts_.find(key); it != facts_.end()) return it->second;
    }
    FileFacts facts;
    if (LooksLikeTiffOrGif(file)) {
      try {
        const TFrameHeader header = ReadFrameHeaderWithVips(file, 0);
        facts.tiff = header.format == "tiff";
        facts.frame_count = header.frame_count;
        facts.frame_pixels = std::max(1LL, static_cast<long long>(header.width) * header.height);
        facts.batched = (header.format == "tiff" || header.format == "gif") &&
                        header.frame_count > 1 && facts.frame_pixels <= kBatchFramePixels;
      } catch (const std::exception&) {
        // Read alone, so that the frame's own read says what is wrong.
      }
    }
    std::lock_guard lock(mutex_);
    if (facts_.size() >= kMaxFacts) facts_.clear();
    facts_.emplace(key, facts);
    return facts;
  }

  std::shared_ptr<Batch> Covering(const FileKey& key, int frame) const {
    for (const auto& batch : batches_) {
      if (batch->first <= frame && frame < batch->first + batch->count && batch->key == key) {
        return batch;
      }
    }
    return nullptr;
  }

  static void Load(Batch& batch, const std::filesystem::path& file, bool tiff) {
    try {
      // libvips walks a TIFF's directories from the first for every page, even within
      // one load of many pages; GIF frames it reads in one pass.
      std::vector<TDecodedFrame> frames =
          tiff ? DecodeTiffPages(file, batch.first, batch.count)
               : DecodeFramesWithVips(file, batch.first, batch.count);
      for (TDecodedFrame& frame : frames) {
        TFrameHeader header;
        header.width = frame.full_width;
        header.height = frame.full_height;
        header.orientation = frame.orientation;
        batch.headers.push_back(header);
        batch.pixels += static_cast<long long>(frame.full_width) * frame.full_height;
        batch.frames.emplace_back(std::move(frame));
      }
      batch.waiting = batch.count;
    } catch (const std::exception&) {
      // Frames of different sizes or damage somewhere: each frame is read alone.
      batch.failed = true;
      batch.frames.clear();
      batch.headers.clear();
    }
  }

  void Drop(const std::shared_ptr<Batch>& batch) { batches_.remove(batch); }

  // Oldest batches go first when too many pixels or batches wait here; failed ones hold no
  // pixels but remember not to try again.
  void Evict(const std::shared_ptr<Batch>& keep) {
    long long total = 0;
    for (const auto& batch : batches_) total += batch->pixels;
    for (auto it = batches_.begin();
         it != batches_.end() && (total > kCachePixels || batches_.size() > kMaxBatches);) {
      if (*it == keep || (*it)->loading) {
        ++it;
        continue;
      }
      total -= (*it)->pixels;
      it = batches_.erase(it);
    }
  }

  std::mutex mutex_;
  std::condition_variable loaded_;
  std::list<std::shared_ptr<Batch>> batches_;
  std::map<FileKey, FileFacts> facts_;
};

}  // namespace

std::optional<TDecodedFrame> TakeBatchedFrame(const std::filesystem::path& file, int frame) {
  return BatchCache::Instance().Find(file, frame, true, nullptr);
}

std::optional<TFrameHeader> BatchedFrameHeader(const std::filesystem::path& file, int frame) {
  TFrameHeader header;
  header.width = 0;
  BatchCache::Instance().Find(file, frame, false, &header);
  if (header.width <= 0) return std::nullopt;
  return header;
}

}  // namespace velliro
