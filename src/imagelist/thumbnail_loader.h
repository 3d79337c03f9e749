// Makes thumbnails off the user-interface thread and keeps the recent ones. Requests
// that are no longer wanted (scrolled away) are dropped before they are started.
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <deque>
#include <memory>
#include <mutex>

#include "imagelist/thumbnail_maker.h"

class QThreadPool;

namespace velliro {

class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  enum class State { Missing, Loading, Ready, Unreadable };

  explicit ThumbnailLoader(QSize box, QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  State StateOf(const ThumbKey& key) const;
  // The cached picture; null when not ready.
  QImage Picture(const ThumbKey& key) const;

  // The pictures to make next, most wanted first; replaces every earlier request that
  // has not started yet.
  void Request(const QList<ThumbKey>& keys);
  // Makes the thumbnail on this thread unless it is cached.
  void LoadNow(const ThumbKey& key);
  void Clear();
  // Marks a picture unreadable although its thumbnail could be made (a conversion
  // found it damaged or gone), keeping the reason.
  void MarkUnreadable(const ThumbKey& key, const QString& reason);
  // Why a picture is unreadable; empty when it is not known to be.
  QString Reason(const ThumbKey& key) const;
  // Waits until no worker is running (for tests and shutdown).
  void WaitForIdle();

 signals:
  // A thumbnail was made (or found unreadable); full_size is 0 x 0 when unreadable.
  void Loaded(const velliro::ThumbKey& key, QSize full_size);

 private:
  struct Shared {
    std::mutex mutex;
    std::deque<ThumbKey> queue;
    int running = 0;  // workers started and not yet returned
    QSize box;
  };
  void StartWorkers();
  void Deliver(const ThumbKey& key, const Thumbnail& thumbnail);

  QSize box_;
  std::shared_ptr<Shared> shared_;
  QThreadPool* pool_;
  QCache<ThumbKey, QImage> cache_;
  QHash<ThumbKey, QString> unreadable_;  // -> reason
  QHash<ThumbKey, bool> in_flight_;
};

}  // namespace velliro
