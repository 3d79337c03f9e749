// Start-up and responsiveness of the main window. Built and run by ui_bench.sh (it
// needs Qt, which the Google Benchmark programs do not link).
//   ui_uibench startup    the main window: ms from main() to its first paint, then RSS at rest
//   ui_uibench bare       the same for an empty Qt window of the same size (the baseline)
//   ui_uibench startup-quit | bare-quit
//                         quit at the first paint, for timing whole processes
//   ui_uibench convert FOLDER OUT.pdf [THREADS]
//                         converts the folder's pictures through the convert button while
//                         a 5 ms timer records the longest gap on the user-interface thread;
//                         the same timer over 3 s of an idle window first gives the baseline
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/ui/app_environment.h"
#include "app/ui/frm_velliro.h"
#include "imagelist/thumb_view_list_access.h"
#include "imaging/scan_folder.h"
#include "layout/ui/convert_command.h"
#include "widgets/dialog_seam.h"

using namespace velliro;

namespace {

QElapsedTimer g_clock;

// CPU time of the calling thread: shows whether a stall was our own work or waiting.
double ThreadCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

class AnswerDialogs : public DialogSeam {
 public:
  QString saveAs;
  QString lastText;
  void ShowMessage(QWidget*, MessageIcon, const QString&, const QString& text) override {
    lastText = text;
  }
  bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
  QString AskSaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return saveAs;
  }
  QStringList AskOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override {
    return {};
  }
  QString AskFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

// Reports the first paint of a window, then the memory after half a second at rest.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(bool quitAtOnce) : quitAtOnce_(quitAtOnce) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      if (quitAtOnce_) {
        QTimer::singleShot(0, [] { QApplication::quit(); });
        return QObject::eventFilter(watched, event);
      }
      QTimer::singleShot(0, [] { std::printf("painted_ms %.1f\n", g_clock.nsecsElapsed() / 1e6); });
      QTimer::singleShot(500, [] {
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n')) {
          if (line.startsWith("VmRSS"))
            std::printf("rest_rss_kb %s\n", line.mid(6).trimmed().split(' ')[0].constData());
        }
        QApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitAtOnce_;
  bool seen_ = false;
};

int Startup(QApplication& app, bool bare, bool quitAtOnce) {
  QTemporaryDir folder;
  AnswerDialogs dialogs;
  FirstPaint watcher(quitAtOnce);
  std::unique_ptr<QWidget> window;
  if (bare) {
    window = std::make_unique<QWidget>();
    window->resize(812, 516);
  } else {
    window = std::make_unique<TFrmVelliro>(AppEnvironment::InFolder(folder.path()), dialogs);
  }
  window->installEventFilter(&watcher);
  window->show();
  return app.exec();
}

int Convert(QApplication& app, const QString& folder, const QString& out, int threads) {
  QTemporaryDir settings;
  AnswerDialogs dialogs;
  dialogs.saveAs = out;
  TFrmVelliro window(AppEnvironment::InFolder(settings.path()), dialogs);
  window.Convert().SetThreads(threads);
  window.show();
  std::vector<std::filesystem::path> names = ScanFolder(folder.toStdU16String());
  SortFileList(names);
  for (const auto& n : names) window.ImageList().AddEntry({n, 0, 0, 0, 0});

  // The same timer first ticks over an idle window: what the machine itself costs.
  struct Gaps {
    qint64 longest = 0;
    qint64 longestAt = 0;
    int over20 = 0;
    int ticks = 0;
  };
  Gaps idle;
  Gaps busy;
  Gaps* phase = &idle;
  QElapsedTimer sinceTick;
  QElapsedTimer phaseClock;
  double cpuAtStart = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 gap = sinceTick.nsecsElapsed();
    if (gap > phase->longest) {
      phase->longest = gap;
      phase->longestAt = phaseClock.nsecsElapsed();
    }
    if (gap > 20000000) ++phase->over20;
    ++phase->ticks;
    sinceTick.restart();
  });
  auto report = [](const char* name, const Gaps& g) {
    std::printf("%s longest_gap_ms %.1f (ends at %.0f ms) gaps_over_20ms %d ticks %d\n", name,
                g.longest / 1e6, g.longestAt / 1e6, g.over20, g.ticks);
  };
  QObject::connect(
      &window.Convert(), &ConvertCommand::Finished, [&](ConvertCommand::Outcome outcome) {
        std::printf("pictures %d run_ms %.0f ui_thread_cpu_ms %.0f outcome %s\n",
                    window.ImageList().Count(), phaseClock.nsecsElapsed() / 1e6,
                    ThreadCpuMs() - cpuAtStart,
                    outcome == ConvertCommand::Outcome::Success ? "success" : "failure");
        report("idle", idle);
        report("converting", busy);
        QApplication::quit();
      });
  QTimer::singleShot(200, [&] {
    phaseClock.start();
    sinceTick.start();
    timer.start(5);
  });
  QTimer::singleShot(3200, [&] {
    phase = &busy;
    phaseClock.restart();
    sinceTick.restart();
    cpuAtStart = ThreadCpuMs();
    window.Convert().BtnConvertClick();
  });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  g_clock.start();
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (mode == QLatin1String("startup")) return Startup(app, false, false);
  if (mode == QLatin1String("bare")) return Startup(app, true, false);
  // Quit at the first paint, for timing whole processes.
  if (mode == QLatin1String("startup-quit")) return Startup(app, false, true);
  if (mode == QLatin1String("bare-quit")) return Startup(app, true, true);
  if (mode == QLatin1String("convert") && (argc == 4 || argc == 5)) {
    return Convert(app, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                   argc == 5 ? std::atoi(argv[4]) : 0);
  }
  std::fprintf(stderr, "usage: ui_uibench startup | bare | convert FOLDER OUT.pdf [THREADS]\n");
  return 2;
}
