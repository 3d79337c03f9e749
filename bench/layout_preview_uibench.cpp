// The page layout preview with a 4 x 4 page of 24-megapixel JPEGs: the time to open the
// window (every picture read at reduced size) and to redraw it after a setting changed
// (pictures cached). Built and run by layout_preview_bench.sh, which links Qt.
//   layout_preview_uibench FOLDER [opens] [redraws]
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "preview/frm_preview_pdf.h"

using namespace velliro;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report(const char* what, const std::vector<double>& ms) {
  std::printf("%-10s runs %zu  median %.1f ms  min %.1f ms  max %.1f ms\n", what, ms.size(),
              Median(ms), *std::min_element(ms.begin(), ms.end()),
              *std::max_element(ms.begin(), ms.end()));
}

// Process CPU time, all threads, in ms: the machine is shared, so wall time overstates.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void Destroy() {
  if (FrmPreviewPDF() != nullptr) FrmPreviewPDF()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: layout_preview_uibench FOLDER [opens] [redraws]\n");
    return 2;
  }
  const int opens = argc > 2 ? std::atoi(argv[2]) : 5;
  const int redraws = argc > 3 ? std::atoi(argv[3]) : 21;
  LayoutPreviewRequest request;
  request.rows = request.columns = 4;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (const QString& name : folder.entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
    request.entries.push_back({folder.filePath(name).toStdString(), 0, 0});
  }
  if (request.entries.size() < 16) {
    std::fprintf(stderr, "need 16 pictures in %s\n", argv[1]);
    return 2;
  }
  request.entries.resize(16);

  std::vector<double> open;
  std::vector<double> openCpu;
  for (int i = 0; i < opens; ++i) {
    Destroy();
    QElapsedTimer t;
    t.start();
    const double cpu = CpuMs();
    ShowLayoutPreview(request, "PDF", 0, 0, UiLanguage{});
    QCoreApplication::processEvents();
    open.push_back(t.nsecsElapsed() / 1e6);
    openCpu.push_back(CpuMs() - cpu);
  }
  std::vector<double> redraw;
  std::vector<double> redrawCpu;
  for (int i = 0; i < redraws; ++i) {
    // Each round a setting changes: position, page numbers and turned pictures.
    request.position = i % 9;
    request.numbered = i % 2 == 0;
    request.entries[static_cast<std::size_t>(i % 16)].angle = 90 * (i % 4);
    QElapsedTimer t;
    t.start();
    const double cpu = CpuMs();
    UpdateLayoutPreview(request);
    QCoreApplication::processEvents();
    redraw.push_back(t.nsecsElapsed() / 1e6);
    redrawCpu.push_back(CpuMs() - cpu);
  }
  Report("open", open);
  Report("open cpu", openCpu);
  Report("redraw", redraw);
  Report("redraw cpu", redrawCpu);
  Destroy();
  return 0;
}
