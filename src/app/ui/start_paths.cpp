/*
 * Turns command-line arguments into absolute paths and expands folders into their picture files.
 * AddStartPaths adds the result to the window's list, then refreshes the size fields and the
 * layout preview.
 */
#include "app/ui/start_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/ui/frm_velliro.h"
#include "imagelist/image_adding.h"
#include "imagelist/utf8_path.h"
#include "imagelist/window_list_host.h"
#include "imaging/scan_folder.h"

namespace velliro {

QStringList StartPathsFromArguments(const QStringList& arguments, const QString& currentDir) {
  QStringList paths;
  bool onlyPaths = false;
  for (const QString& argument : arguments) {
    if (argument.isEmpty()) continue;
    // Only the first "--" switches modes; a later "--" is taken as a path.
    if (!onlyPaths && argument == QLatin1String("--")) {
      onlyPaths = true;
      continue;
    }
    if (!onlyPaths && argument.startsWith(QLatin1Char('-'))) continue;
    QString path = argument;
    // A "file:" address that is not local stays as written and is then resolved like a relative
    // path.
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
      const QUrl url(argument);
      if (url.isLocalFile()) path = url.toLocalFile();
    }
    // With currentDir /home/u, "pics/../a.png" becomes /home/u/a.png.
    paths << QDir::cleanPath(QDir(currentDir).absoluteFilePath(path));
  }
  return paths;
}

QStringList ExpandFolders(const QStringList& paths) {
  QStringList files;
  for (const QString& path : paths) {
    // Anything that is not a folder, including a path that does not exist, is passed through
    // unchanged.
    if (!QFileInfo(path).isDir()) {
      files << path;
      continue;
    }
    const QByteArray utf8 = path.toUtf8();
    for (const auto& name : ScanFolder(PathFromUtf8(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()))))) {
      const std::string text = Utf8FromPath(name);
      files << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
  }
  return files;
}

void TFrmVelliro::AddStartPaths(const QStringList& paths) {
  AddFileList(*ThumbView, *listHost_, ExpandFolders(paths));
  listHost_->UpdatePictureSizeFields();
  listHost_->RefreshLayoutPreview();
}

}  // namespace velliro
