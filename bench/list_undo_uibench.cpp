// Undo of a sort of 10,000 entries in the main window: the list, its view, the count line
// and the picture-size fields all follow the step. Built and run by list_undo_bench.sh (it
// needs Qt, which the Google Benchmark programs do not link).
//   list_undo_uibench [ENTRIES] [ROUNDS]   (defaults 10000 and 21)
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/app_environment.h"
#include "app/ui/frm_velliro.h"
#include "imagelist/entry_slots.h"
#include "imagelist/thumb_view.h"
#include "layout/ui/page_setting_controls.h"
#include "widgets/dialog_seam.h"

using namespace velliro;

namespace {

class NoDialogs : public DialogSeam {
 public:
  void ShowMessage(QWidget*, MessageIcon, const QString&, const QString&) override {}
  bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
  QString AskSaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return {};
  }
  QStringList AskOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override {
    return {};
  }
  QString AskFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;

  QTemporaryDir settings;
  NoDialogs dialogs;
  TFrmVelliro window(AppEnvironment::InFolder(settings.path()), dialogs);
  window.show();
  QApplication::processEvents();
  auto* view = window.findChild<TThumbView*>(QStringLiteral("ThumbView"));
  ThumbListModel& model = view->Model();

  // Names in scrambled order; sizes known, so the page-size fields read no file.
  std::vector<ListEntry> entries;
  for (int i = 0; i < count; ++i) {
    const int n = static_cast<int>((static_cast<long long>(i) * 7919) % count);
    ListEntry e = MakeListEntry("/bench/pictures/img" + std::to_string(100000 + n) + ".jpg", 0, 1);
    model.RecordFullSize({e.path, 0}, {640 + n % 7, 480});
    entries.push_back(std::move(e));
  }
  model.Append(std::move(entries));
  // Picture-size mode: every step also recomputes the page-size fields.
  window.findChild<QComboBox*>(QStringLiteral("ComboBoxSize"))->setCurrentIndex(12);
  window.PageControls().ComboBoxSizeChange();
  QApplication::processEvents();

  std::vector<double> sorts, undos, redos;
  QElapsedTimer clock;
  const auto timed = [&](std::vector<double>& into, auto&& step) {
    clock.start();
    step();
    QApplication::processEvents();  // the repaint that shows it
    into.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  };
  for (int r = 0; r < rounds; ++r) {
    timed(sorts, [&] { model.SortByBottomText(r % 2 == 0); });
    timed(undos, [&] { model.Undo(); });
    timed(redos, [&] { model.Redo(); });
    model.Undo();
  }
  std::printf("entries %d, rounds %d, history steps kept %d\n", model.Count(), rounds,
              model.History().count());
  std::printf("sort: median %.2f ms, worst %.2f ms\n", Median(sorts),
              *std::max_element(sorts.begin(), sorts.end()));
  std::printf("undo of the sort: median %.2f ms, worst %.2f ms\n", Median(undos),
              *std::max_element(undos.begin(), undos.end()));
  std::printf("redo of the sort: median %.2f ms, worst %.2f ms\n", Median(redos),
              *std::max_element(redos.begin(), redos.end()));

  // Memory: the history full of sorts of the whole list (each keeps its own order).
  const long before = PeakRssKb();
  for (int i = 0; i < ThumbListModel::kUndoSteps + 10; ++i) model.SortByBottomText(i % 2 == 0);
  std::printf("peak RSS %ld MB before, %ld MB with %d sort steps kept\n", before / 1024,
              PeakRssKb() / 1024, model.History().count());
  return 0;
}
