// Timing the image list on a generated corpus: adding 10,000 files, scrolling through
// them, the first screen of thumbnails of large JPEGs, and memory. Built and run by
// imagelist_bench.sh (it needs Qt, which the Google Benchmark programs do not link).
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "imagelist/image_adding.h"
#include "imagelist/image_list_host.h"
#include "imagelist/thumb_geometry.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumbnail_loader.h"

using namespace velliro;

namespace {

class BenchHost : public ImageListHost {
 public:
  QProgressBar bar;
  int progress_calls = 0;
  QString Text(const QString& key) const override { return key; }
  bool Confirm(const QString&, const QString&) override { return true; }
  QStringList ChooseFiles(const QString&, const QString&) override { return {}; }
  QString ChooseFolder(const QString&) override { return {}; }
  QString CurPath() const override { return {}; }
  void SetCurPath(const QString&) override {}
  void BeginBusy(const QString&, int total) override {
    bar.setRange(0, total);
    bar.setValue(0);
    bar.show();
  }
  void SetBusyProgress(int done) override {
    ++progress_calls;
    bar.setValue(done);
  }
  void EndBusy() override { bar.hide(); }
  void ShowListInfo(const QString&) override {}
  void ShowPicturePreview(const QString&, const QString&, int) override {}
};

// Longest time between two turns of the event loop while it is watched.
class StallWatch : public QObject {
 public:
  StallWatch() {
    // A 0 ms timer would spin the thread it measures; 2 ms is fine-grained enough.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (last_ >= 0) worst_ = std::max(worst_, now - last_);
      last_ = now;
    });
  }
  void Start() {
    worst_ = 0;
    last_ = -1;
    clock_.start();
    timer_.start();
  }
  double StopMs() {
    timer_.stop();
    return static_cast<double>(worst_) / 1e6;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  qint64 worst_ = 0;
};

QStringList FilesIn(const QString& folder) {
  QStringList files;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    files << QDir(folder).filePath(name);
  return files;
}

bool VisibleReady(TThumbView& view) {
  const int scroll = view.verticalScrollBar()->value();
  const auto [first, last] =
      view.Grid().EntriesBetween(scroll, scroll + view.viewport()->height() - 1);
  for (int i = first; i <= last; ++i) {
    const auto state = view.Loader().StateOf(view.Model().KeyOf(i));
    if (state != ThumbnailLoader::State::Ready && state != ThumbnailLoader::State::Unreadable)
      return false;
  }
  return true;
}

// Processor time of the whole process (all threads), to read figures taken on a busy machine.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double UiThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Lets the event loop run for a few milliseconds without spinning.
void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

long PeakRssKb() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

}  // namespace

void FirstScreen(const char* what, const QStringList& files, StallWatch& watch) {
  BenchHost host;
  TThumbView view;
  view.resize(560, 346);
  view.show();
  AddFileList(view, host, files);
  QElapsedTimer clock;
  watch.Start();
  clock.start();
  const double first_cpu = CpuMs();
  const double first_ui_cpu = UiThreadCpuMs();
  while (!VisibleReady(view)) Idle(5);
  const double first_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const auto [first, last] = view.Grid().EntriesBetween(0, view.viewport()->height() - 1);
  std::printf(
      "first screen (%s): %d thumbnails in %.0f ms (cpu %.0f ms, of it the UI thread %.0f ms), "
      "longest event-loop gap %.1f ms\n",
      what, last - first + 1, first_ms, CpuMs() - first_cpu, UiThreadCpuMs() - first_ui_cpu,
      watch.StopMs());
  view.Loader().WaitForIdle();
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder of many pictures> <folder of large JPEGs>\n", argv[0]);
    return 2;
  }
  const QStringList many = FilesIn(QString::fromLocal8Bit(argv[1]));
  const QStringList large = FilesIn(QString::fromLocal8Bit(argv[2]));
  StallWatch watch;

  {
    BenchHost host;
    TThumbView view;
    view.resize(560, 346);
    view.show();
    QElapsedTimer clock;
    watch.Start();
    clock.start();
    const double add_cpu = CpuMs();
    const double add_ui_cpu = UiThreadCpuMs();
    // The list is usable once its first screen is in and painted while the rest is counted.
    double usable_ms = -1;
    const int screen_cells = ThumbGrid(view.viewport()->width(), 1 << 20)
                                 .EntriesBetween(0, view.viewport()->height() - 1)
                                 .second +
                             1;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (usable_ms < 0 && view.Model().Count() >= screen_cells &&
          view.viewport()->updatesEnabled()) {
        usable_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      }
    });
    probe.start();
    AddFileList(view, host, many);
    probe.stop();
    std::printf("add: list usable (first screen of %d entries shown) after %.0f ms\n", screen_cells,
                usable_ms);
    const double add_ui = UiThreadCpuMs() - add_ui_cpu;
    const double add_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double add_stall = watch.StopMs();
    std::printf(
        "add: %lld files, %d entries, %.0f ms (cpu %.0f ms, of it the UI thread %.0f ms), longest "
        "event-loop "
        "gap %.1f ms, progress steps %d\n",
        static_cast<long long>(many.size()), view.Model().Count(), add_ms, CpuMs() - add_cpu,
        add_ui, add_stall, host.progress_calls);

    // Scroll a page at a time, letting the loop run between steps as a wheel would.
    QScrollBar* bar = view.verticalScrollBar();
    std::vector<double> steps;
    std::vector<double> step_cpu;  // the UI thread's own time, free of waiting on a busy machine
    watch.Start();
    clock.start();
    for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
      QElapsedTimer step;
      step.start();
      const double cpu0 = UiThreadCpuMs();
      bar->setValue(y);
      view.viewport()->repaint();
      QCoreApplication::processEvents();
      steps.push_back(static_cast<double>(step.nsecsElapsed()) / 1e6);
      step_cpu.push_back(UiThreadCpuMs() - cpu0);
    }
    const double scroll_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double scroll_stall = watch.StopMs();
    std::sort(steps.begin(), steps.end());
    std::sort(step_cpu.begin(), step_cpu.end());
    std::printf(
        "scroll: %zu pages in %.0f ms, step median %.2f ms, worst %.2f ms (UI thread cpu median "
        "%.2f ms, "
        "worst %.2f ms), longest event-loop gap %.1f ms\n",
        steps.size(), scroll_ms, steps[steps.size() / 2], steps.back(),
        step_cpu[step_cpu.size() / 2], step_cpu.back(), scroll_stall);
    clock.start();
    while (!VisibleReady(view)) Idle(5);
    std::printf("scroll: last screen ready %.0f ms after the last step\n",
                static_cast<double>(clock.nsecsElapsed()) / 1e6);
    view.Loader().WaitForIdle();
    QCoreApplication::processEvents();
    std::printf("memory: peak resident %ld KB with %d entries\n", PeakRssKb(),
                view.Model().Count());
  }

  FirstScreen("large JPEGs, no EXIF preview, not cached", large, watch);
  // The same files in a fresh list: the thumbnails come from the desktop's shared cache,
  // which the first pass filled.
  FirstScreen("large JPEGs from the shared thumbnail cache", large, watch);
  if (argc > 3) {
    FirstScreen("large JPEGs with EXIF previews", FilesIn(QString::fromLocal8Bit(argv[3])), watch);
  }
  return 0;
}
