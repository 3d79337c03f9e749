// The application object of the window program: an exception that a slot or an event
// handler lets through is caught here, written to stderr and shown, instead of ending
// the program with the user's list and settings lost.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace velliro {

class GuardedApplication : public QApplication {
  Q_OBJECT

 public:
  GuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the failure; called from the event loop after the failing event has ended,
  // once per failure (not again while one is shown). Without it a message box.
  std::function<void(const QString& what)> showFailure;
  int FailureCount() const { return failures_; }

 private:
  void Report(const QString& what);

  int failures_ = 0;
  bool showing_ = false;
};

}  // namespace velliro
