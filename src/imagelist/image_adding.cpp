#include "imagelist/image_adding.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/replace_all.h"
#include "imagelist/entry_slots.h"
#include "imagelist/image_list_host.h"
#include "imagelist/thumb_view.h"
#include "imagelist/utf8_path.h"
#include "imaging/format_table.h"
#include "imaging/scan_folder.h"

namespace velliro {

namespace {

std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Keeps the window live during a long batch without repainting for every file.
constexpr int kEventIntervalMs = 15;

}  // namespace

void AddImageFile(ThumbListModel& model, const QString& path) {
  const std::string utf8 = Utf8(path);
  const std::filesystem::path file = PathFromUtf8(utf8);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || !IsPictureFile(file)) return;
  const int frames = FrameCount(file);
  for (int k = 0; k < frames; ++k) {
    const int index = model.Append();
    ThumbEntry entry = MakeThumbEntry(utf8, k, frames);
    model.SetBottomText(index, std::move(entry.bottom));
    model.SetInfoText(index, std::move(entry.info));
    model.SetLoadName(index, std::move(entry.load_name));
    model.SetTag(index, entry.tag);
  }
}

void AddFileList(TThumbView& view, ImageListHost& host, QStringList files) {
  std::vector<std::filesystem::path> names;
  names.reserve(static_cast<std::size_t>(files.size()));
  for (const QString& f : files) names.push_back(PathFromUtf8(Utf8(f)));
  SortFileList(names);

  host.BeginBusy(host.Text(QStringLiteral("MS_Opening")), static_cast<int>(names.size()));
  QCoreApplication::processEvents();
  view.BeginUpdate();
  try {
    QElapsedTimer since_events;
    since_events.start();
    int done = 0;
    for (const auto& name : names) {
      host.SetBusyProgress(++done);
      if (since_events.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        since_events.restart();
      }
      const std::string utf8 = Utf8FromPath(name);
      AddImageFile(view.Model(), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
  } catch (const std::exception&) {
    // Adding never reports; what was added stays.
  }
  host.EndBusy();
  view.Model().DeselectAll();
  view.EndUpdate();
  UpdateListInfo(view, host);
}

QString ListInfoText(const ImageListHost& host, int count) {
  const std::string total = ReplaceAll(Utf8(host.Text(QStringLiteral("MS_Total"))), "%1",
                                       std::to_string(count));
  const QString tip = host.Text(count > 0 ? QStringLiteral("MS_Tip2") : QStringLiteral("MS_Tip1"));
  return QString::fromUtf8(total.data(), static_cast<qsizetype>(total.size())) + QLatin1Char(' ') + tip;
}

void UpdateListInfo(const TThumbView& view, ImageListHost& host) {
  host.ShowListInfo(ListInfoText(host, view.Model().Count()));
}

}  // namespace velliro
