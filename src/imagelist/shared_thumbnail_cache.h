// The thumbnail cache the Linux desktop shares between programs
// ($XDG_CACHE_HOME/thumbnails/normal|large/<md5 of the file's URI>.png): thumbnails a file
// manager has made show at once, and ours help the file manager. Safe to use from worker
// threads.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace velliro {

struct SharedThumbnail {
  QImage image;
  QSize full_size;  // the picture's size as the cache records it; invalid when it does not
};

class SharedThumbnailCache {
 public:
  // The cache of the smallest standard size (128 or 256) that holds box; none is used
  // for a larger box.
  explicit SharedThumbnailCache(QSize box);

  bool Usable() const { return side_ > 0; }
  int Side() const { return side_; }

  // The cached thumbnail of file when one exists and was made from the file as it is now
  // (same modification time, and the same size where the entry records it).
  std::optional<SharedThumbnail> Find(const QString& file) const;
  // Stores a thumbnail made from file (scaled here to the cache's size) and the
  // picture's full size; quietly does nothing when the cache cannot be written.
  void Store(const QString& file, const QImage& picture, QSize full_size) const;

  // The folder this cache keeps its files in, and the file it would keep file's in.
  QString Folder() const;
  QString EntryPath(const QString& file) const;
  // The file's URI as the cache names it ("file:///..." with %-escapes).
  static QByteArray Uri(const QString& file);

 private:
  int side_ = 0;
};

}  // namespace velliro
