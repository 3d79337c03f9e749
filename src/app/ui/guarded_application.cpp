/*
 * Catches any exception that escapes event delivery, counts it and writes it to stderr, then shows
 * it later from the event loop through showFailure or a message box. While one failure is waiting
 * to be shown, later ones are only counted and logged.
 */
#include "app/ui/guarded_application.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace velliro {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Report(QString::fromUtf8(e.what()));
  } catch (...) {
    Report(QStringLiteral("unknown exception"));
  }
  // Reached only after a caught exception; the event counts as not handled.
  return false;
}

void GuardedApplication::Report(const QString& what) {
  ++failures_;
  std::fprintf(stderr, "velliro: unexpected error: %s\n", what.toLocal8Bit().constData());
  // showing_ stays true until the queued display has returned, so failures in between are logged
  // but not shown.
  if (showing_) return;
  showing_ = true;
  // Shown from the loop, not from inside the event that failed.
  QTimer::singleShot(0, this, [this, what] {
    if (showFailure) {
      showFailure(what);
    } else {
      QMessageBox::critical(activeWindow(), QStringLiteral("Velliro"), what);
    }
    showing_ = false;
  });
}

}  // namespace velliro
