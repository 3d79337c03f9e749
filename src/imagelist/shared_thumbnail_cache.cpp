#include "imagelist/shared_thumbnail_cache.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace velliro {
namespace {

QString CacheHome() {
  // A relative value is invalid by the base-directory rules and is ignored.
  const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + "/.cache";
}

struct FileStamp {
  qint64 mtime = 0;  // whole seconds since 1970
  qint64 size = 0;
};

std::optional<FileStamp> StampOf(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return FileStamp{static_cast<qint64>(st.st_mtime), static_cast<qint64>(st.st_size)};
}

// Makes each missing folder of path private to the user, as the cache's rules ask.
bool MakePrivateFolders(const QString& path) {
  const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
  for (qsizetype i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    const QByteArray part = native.left(i);
    if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString AbsoluteName(const QString& file) { return QFileInfo(file).absoluteFilePath(); }

}  // namespace

SharedThumbnailCache::SharedThumbnailCache(QSize box) {
  const int longest = std::max(box.width(), box.height());
  if (longest <= 128) {
    side_ = 128;
  } else if (longest <= 256) {
    side_ = 256;
  }
}

QString SharedThumbnailCache::Folder() const {
  return CacheHome() + (side_ == 128 ? "/thumbnails/normal" : "/thumbnails/large");
}

QByteArray SharedThumbnailCache::Uri(const QString& file) {
  return QUrl::fromLocalFile(AbsoluteName(file)).toEncoded();
}

QString SharedThumbnailCache::EntryPath(const QString& file) const {
  const QByteArray md5 = QCryptographicHash::hash(Uri(file), QCryptographicHash::Md5).toHex();
  return Folder() + '/' + QString::fromLatin1(md5) + ".png";
}

std::optional<SharedThumbnail> SharedThumbnailCache::Find(const QString& file) const {
  if (!Usable()) return std::nullopt;
  const std::optional<FileStamp> stamp = StampOf(file);
  if (!stamp) return std::nullopt;
  // The reader's header-only text view mangles keys holding "::", so the small picture
  // is read whole and its own texts are checked.
  SharedThumbnail found;
  QImageReader reader(EntryPath(file), "png");
  if (!reader.read(&found.image) || found.image.isNull()) return std::nullopt;
  const QImage& image = found.image;
  if (image.text("Thumb::URI").toUtf8() != Uri(file)) return std::nullopt;
  bool ok = false;
  // Some writers store the time with a fraction; the whole seconds are what count.
  const double mtime = image.text("Thumb::MTime").toDouble(&ok);
  if (!ok || static_cast<qint64>(mtime) != stamp->mtime) return std::nullopt;
  const QString size_text = image.text("Thumb::Size");
  if (!size_text.isEmpty() && size_text.toLongLong() != stamp->size) return std::nullopt;
  const int width = image.text("Thumb::Image::Width").toInt();
  const int height = image.text("Thumb::Image::Height").toInt();
  if (width > 0 && height > 0) {
    // Writers differ in whether this is the stored or the upright size; the thumbnail
    // itself is upright, so its shape tells.
    const bool thumb_wide = found.image.width() > found.image.height();
    const bool wide = width > height;
    found.full_size = thumb_wide != wide && found.image.width() != found.image.height()
                          ? QSize(height, width)
                          : QSize(width, height);
  }
  return found;
}

void SharedThumbnailCache::Store(const QString& file, const QImage& picture,
                                 QSize full_size) const {
  if (!Usable() || picture.isNull()) return;
  const QString absolute = AbsoluteName(file);
  // Thumbnails of the cache's own files would feed on themselves.
  if (absolute.startsWith(CacheHome() + "/thumbnails/")) return;
  const std::optional<FileStamp> stamp = StampOf(absolute);
  if (!stamp) return;
  const QString folder = Folder();
  if (!MakePrivateFolders(folder)) return;

  QImage image = picture;
  if (image.width() > side_ || image.height() > side_) {
    image = image.scaled(side_, side_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // An 8-bit RGBA picture, as the cache's rules ask.
  image = image.convertToFormat(QImage::Format_ARGB32);
  image.setText("Thumb::URI", QString::fromUtf8(Uri(absolute)));
  image.setText("Thumb::MTime", QString::number(stamp->mtime));
  image.setText("Thumb::Size", QString::number(stamp->size));
  if (full_size.isValid() && !full_size.isEmpty()) {
    image.setText("Thumb::Image::Width", QString::number(full_size.width()));
    image.setText("Thumb::Image::Height", QString::number(full_size.height()));
  }
  image.setText("Software", "Velliro");

  // Written under a temporary name and renamed, so no reader ever sees half a file.
  const QString target = EntryPath(absolute);
  QTemporaryFile temp(target + ".XXXXXX");
  temp.setAutoRemove(true);
  if (!temp.open()) return;
  temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QImageWriter writer(&temp, "png");
  if (!writer.write(image) || !temp.flush()) return;
  if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                  QFile::encodeName(target).constData()) == 0) {
    temp.setAutoRemove(false);
  }
}

}  // namespace velliro
