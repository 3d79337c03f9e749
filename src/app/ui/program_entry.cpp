#include "app/ui/program_entry.h"

#include <QApplication>
#include <QTimer>

#include "app/ui/app_environment.h"
#include "app/ui/frm_velliro.h"
#include "app/ui/guarded_application.h"
#include "app/ui/single_instance_guard.h"
#include "widgets/dialog_seam.h"

namespace velliro {
namespace {

void BringForward(QWidget& window) {
  if (window.isMinimized()) window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace

int RunVelliro(QApplication& app, DialogSeam& dialogs, const AppEnvironment& environment,
               const QString& lockFile, const QStringList& startPaths) {
  SingleInstanceGuard guard(lockFile);
  if (!guard.TryAcquire() && guard.HeldByAnotherCopy()) {
    // Without files there is only the window to bring forward: no long wait for it.
    const bool handed =
        SingleInstanceGuard::HandOver(lockFile, startPaths, startPaths.isEmpty() ? 1000 : 5000);
    if (handed && !startPaths.isEmpty()) return 0;
    dialogs.ShowMessage(nullptr, MessageIcon::None, QStringLiteral("Information"),
                        QString::fromLatin1(kAlreadyRunning));
    return handed || startPaths.isEmpty() ? 0 : 1;
  }
  // A lock that cannot be written at all (no private folder) does not keep the user out.
  guard.Listen();

  TFrmVelliro window(environment, dialogs);
  QObject::connect(&guard, &SingleInstanceGuard::Requested, &window,
                   [&window](const QStringList& paths) {
                     BringForward(window);
                     if (!paths.isEmpty()) window.AddStartPaths(paths);
                   });
  auto* guarded = qobject_cast<GuardedApplication*>(&app);
  if (guarded != nullptr) {
    guarded->showFailure = [&window, &dialogs](const QString& what) {
      QString text = QString::fromStdString(window.Messages().Text("MS_Unexpected"));
      text.replace(QStringLiteral("%1"), what);
      dialogs.ShowMessage(&window, MessageIcon::Error,
                          QString::fromStdString(window.Messages().Text("MS_Error")), text);
    };
  }
  window.show();
  if (!startPaths.isEmpty()) {
    // After the first paint, so the busy panel shows over a drawn window.
    QTimer::singleShot(0, &window, [&window, startPaths] { window.AddStartPaths(startPaths); });
  }
  const int result = app.exec();
  if (guarded != nullptr) guarded->showFailure = nullptr;  // it names the window
  return result;
}

}  // namespace velliro
