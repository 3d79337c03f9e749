/*
 * Extracts local file paths from drag or clipboard data, preferring the standard URL list and
 * otherwise parsing the desktop file managers' copied-files formats, and picks the action reported
 * back for a file drop.
 */
#include "imagelist/file_list_mime.h"

#include <QMimeData>
#include <QUrl>

namespace velliro {

namespace {

QStringList LocalFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

// One URL per line, comment lines beginning with '#' and a "copy"/"cut" line skipped.
QList<QUrl> UrlLines(const QByteArray& bytes) {
  QList<QUrl> urls;
  for (QByteArray line : bytes.split('\n')) {
    // Trimming also drops the carriage return of CRLF lines.
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#') || line == "copy" || line == "cut") continue;
    urls << QUrl::fromEncoded(line);
  }
  return urls;
}

}  // namespace

QStringList FilesOfMimeData(const QMimeData* data) {
  if (data == nullptr) return {};
  if (data->hasUrls()) return LocalFiles(data->urls());
  // The first format present wins; URLs that are not local files are dropped.
  for (const char* format : {"x-special/gnome-copied-files", "application/x-kde4-urilist"}) {
    if (data->hasFormat(format)) return LocalFiles(UrlLines(data->data(format)));
  }
  return {};
}

Qt::DropAction FileDropAction(Qt::DropActions possible) {
  if (possible & Qt::CopyAction) return Qt::CopyAction;
  if (possible & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

}  // namespace velliro
