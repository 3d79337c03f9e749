/*
 * Keeps each key's thumbnail state on the loader's thread and makes the pictures on a thread pool.
 * Request refills a queue that is shared under a mutex, and StartWorkers adds workers up to the
 * pool size. Each worker pops keys, calls MakeThumbnail and posts Deliver back to the loader's
 * thread. Deliver files the result in the cache or the unreadable table and emits Loaded.
 * in_flight_ marks keys that are queued or being made, so Deliver drops results for keys that
 * Request or Clear has let go.
 */
#include "imagelist/thumbnail_loader.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace velliro {

namespace {
// About 32 KB per thumbnail, so this bounds the cache near 64 MB whatever the list.
constexpr int kCachedThumbnails = 2000;
}  // namespace

ThumbnailLoader::ThumbnailLoader(QSize box, QObject* parent)
    : QObject(parent),
      box_(box),
      shared_(std::make_shared<Shared>()),
      pool_(new QThreadPool(this)) {
  shared_->box = box;
  pool_->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
  // QCache::insert without a cost counts 1, so this caps the number of thumbnails and evicts the
  // least recently used beyond it.
  cache_.setMaxCost(kCachedThumbnails);
}

ThumbnailLoader::~ThumbnailLoader() {
  {
    std::lock_guard lock(shared_->mutex);
    // With the queue empty, running workers return after their current picture, so the wait below
    // does not cover the whole backlog.
    shared_->queue.clear();
  }
  pool_->waitForDone();
}

ThumbnailLoader::State ThumbnailLoader::StateOf(const ThumbKey& key) const {
  // After eviction a made key reads Missing again, so a later Request queues it anew.
  if (cache_.contains(key)) return State::Ready;
  if (unreadable_.contains(key)) return State::Unreadable;
  if (in_flight_.contains(key)) return State::Loading;
  return State::Missing;
}

QImage ThumbnailLoader::Picture(const ThumbKey& key) const {
  const QImage* image = cache_.object(key);
  return image ? *image : QImage();
}

void ThumbnailLoader::Request(const QList<ThumbKey>& keys) {
  {
    std::lock_guard lock(shared_->mutex);
    // Keys still waiting lose their in-flight mark, so they read Missing and can be queued again
    // below. Keys a worker has already taken stay in flight.
    for (const ThumbKey& name : shared_->queue) in_flight_.remove(name);
    shared_->queue.clear();
    for (const ThumbKey& name : keys) {
      // Skips keys that are ready, unreadable or being made, and skips duplicates within keys,
      // because the first copy is marked in flight just below.
      if (StateOf(name) != State::Missing) continue;
      shared_->queue.push_back(name);
      in_flight_.insert(name, true);
    }
  }
  StartWorkers();
}

void ThumbnailLoader::StartWorkers() {
  int to_start = 0;
  {
    // Counted under the lock, so a worker that is just returning is never relied on.
    std::lock_guard lock(shared_->mutex);
    const int wanted = static_cast<int>(std::min<std::size_t>(
        shared_->queue.size(), static_cast<std::size_t>(pool_->maxThreadCount())));
    // With 10 keys queued, a pool of 4 and 1 worker running, wanted is 4 and 3 are started. Each
    // worker lowers running when it finds the queue empty.
    to_start = std::max(0, wanted - shared_->running);
    shared_->running += to_start;
  }
  // Each worker drains the shared queue, so a few are enough however long it is.
  for (int i = 0; i < to_start; ++i) {
    std::shared_ptr<Shared> shared = shared_;
    ThumbnailLoader* self = this;  // outlives its workers: the destructor waits for them
    pool_->start([shared, self] {
      for (;;) {
        ThumbKey name;
        {
          std::lock_guard lock(shared->mutex);
          if (shared->queue.empty()) {
            --shared->running;
            return;
          }
          name = shared->queue.front();
          shared->queue.pop_front();
        }
        // Made outside the lock so that Request and other workers are not held up while a file
        // decodes.
        Thumbnail thumbnail = MakeThumbnail(name, shared->box);
        // Queued to the loader's thread, so cache_, unreadable_ and in_flight_ are only touched
        // there.
        QMetaObject::invokeMethod(
            self, [self, name, thumbnail] { self->Deliver(name, thumbnail); },
            Qt::QueuedConnection);
      }
    });
  }
}

void ThumbnailLoader::Deliver(const ThumbKey& key, const Thumbnail& thumbnail) {
  if (!in_flight_.remove(key)) return;  // cleared meanwhile
  if (thumbnail.image.isNull()) {
    unreadable_.insert(key, thumbnail.error);
  } else {
    cache_.insert(key, new QImage(thumbnail.image));
  }
  emit Loaded(key, thumbnail.full_size);
}

void ThumbnailLoader::LoadNow(const ThumbKey& key) {
  if (cache_.contains(key) || unreadable_.contains(key)) return;
  // Marked only so that Deliver accepts it; Loaded is emitted before LoadNow returns. If a worker
  // holds the same key, its later result is dropped.
  in_flight_.insert(key, true);
  Deliver(key, MakeThumbnail(key, box_));
}

void ThumbnailLoader::Clear() {
  {
    std::lock_guard lock(shared_->mutex);
    // Workers finish the picture in hand, but Deliver drops those results because in_flight_ is
    // emptied below.
    shared_->queue.clear();
  }
  cache_.clear();
  unreadable_.clear();
  in_flight_.clear();
}

void ThumbnailLoader::MarkUnreadable(const ThumbKey& key, const QString& reason) {
  // Removing the cached picture makes StateOf report Unreadable rather than Ready.
  cache_.remove(key);
  unreadable_.insert(key, reason);
}

QString ThumbnailLoader::Reason(const ThumbKey& key) const { return unreadable_.value(key); }

// Deliver calls posted by workers may still be pending in the event loop after this returns.
void ThumbnailLoader::WaitForIdle() { pool_->waitForDone(); }

}  // namespace velliro
