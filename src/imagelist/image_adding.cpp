#include "imagelist/image_adding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <vector>

#include "common/replace_all.h"
#include "imagelist/entry_slots.h"
#include "imagelist/frame_counter.h"
#include "imagelist/image_list_host.h"
#include "imagelist/thumb_geometry.h"
#include "imagelist/thumb_view.h"
#include "imagelist/utf8_path.h"
#include "imaging/scan_folder.h"

namespace velliro {

namespace {

std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Keeps the window live during a long batch without repainting for every file.
constexpr int kEventIntervalMs = 15;
// How often the growing list is shown while a long batch is counted.
constexpr int kListShowIntervalMs = 250;

}  // namespace

void AddImageFile(ThumbListModel& model, const QString& path) {
  AddImageFrames(model, path, FramesToAdd(path));
}

void AddImageFrames(ThumbListModel& model, const QString& path, int frames) {
  const std::string utf8 = Utf8(path);
  std::vector<ListEntry> entries;
  entries.reserve(static_cast<std::size_t>(std::max(frames, 0)));
  for (int k = 0; k < frames; ++k) entries.push_back(MakeListEntry(utf8, k, frames));
  if (!entries.empty()) model.Append(std::move(entries));
}

void AddFileList(TThumbView& view, ImageListHost& host, QStringList files) {
  std::vector<std::filesystem::path> names;
  names.reserve(static_cast<std::size_t>(files.size()));
  for (const QString& f : files) names.push_back(PathFromUtf8(Utf8(f)));
  SortFileList(names);

  QStringList sorted;
  sorted.reserve(static_cast<qsizetype>(names.size()));
  for (const auto& name : names) {
    const std::string utf8 = Utf8FromPath(name);
    sorted << QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  }

  host.BeginBusy(host.Text(QStringLiteral("MS_Opening")), static_cast<int>(sorted.size()));
  QCoreApplication::processEvents();
  view.BeginUpdate();
  // The whole batch is one step of the history.
  view.Model().BeginChange();
  try {
    FrameCounter counter(sorted);
    QElapsedTimer since_events;
    since_events.start();
    QElapsedTimer since_shown;
    since_shown.start();
    // The list is shown once its first screen is in and then now and then, so it can be
    // looked at and scrolled while the rest is still counted.
    const int first_screen = [&] {
      // The cells one screen holds, whatever the list holds now.
      const ThumbGrid grid(view.viewport()->width(), std::numeric_limits<int>::max() / 2);
      return view.Model().Count() +
             std::max(1, grid.EntriesBetween(0, view.viewport()->height() - 1).second + 1);
    }();
    bool first_screen_shown = false;
    const auto show_list = [&] {
      view.EndUpdate();
      QCoreApplication::processEvents();
      view.BeginUpdate();
      since_events.restart();
      since_shown.restart();
    };
    for (int k = 0; k < sorted.size(); ++k) {
      host.SetBusyProgress(k + 1);
      int frames = -1;
      do {
        frames = counter.Result(k, std::chrono::milliseconds(kEventIntervalMs));
        if (since_events.elapsed() >= kEventIntervalMs) {
          QCoreApplication::processEvents();
          since_events.restart();
        }
      } while (frames < 0);
      AddImageFrames(view.Model(), sorted.at(k), frames);
      const bool last_file = k + 1 == sorted.size();
      if (!last_file && !first_screen_shown && view.Model().Count() >= first_screen) {
        first_screen_shown = true;
        show_list();
      } else if (!last_file && since_shown.elapsed() >= kListShowIntervalMs) {
        show_list();
      }
    }
  } catch (const std::exception&) {
    // Adding never reports; what was added stays.
  }
  host.EndBusy();
  view.Model().DeselectAll();
  view.Model().EndChange();
  view.EndUpdate();
  UpdateListInfo(view, host);
}

QString ListInfoText(const ImageListHost& host, int count) {
  const std::string total =
      ReplaceAll(Utf8(host.Text(QStringLiteral("MS_Total"))), "%1", std::to_string(count));
  const QString tip = host.Text(count > 0 ? QStringLiteral("MS_Tip2") : QStringLiteral("MS_Tip1"));
  return QString::fromUtf8(total.data(), static_cast<qsizetype>(total.size())) + QLatin1Char(' ') +
         tip;
}

void UpdateListInfo(const TThumbView& view, ImageListHost& host) {
  host.ShowListInfo(ListInfoText(host, view.Model().Count()));
}

}  // namespace velliro
