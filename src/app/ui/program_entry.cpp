#include "app/ui/program_entry.h"

#include <QApplication>

#include "app/ui/app_environment.h"
#include "app/ui/dialog_seam.h"
#include "app/ui/frm_velliro.h"
#include "app/ui/guarded_application.h"
#include "app/ui/single_instance_guard.h"

namespace velliro {

int RunVelliro(QApplication& app, DialogSeam& dialogs, const AppEnvironment& environment,
               const QString& lockFile) {
  SingleInstanceGuard guard(lockFile);
  if (!guard.TryAcquire()) {
    // The first copy is left alone; it is not told about the second start.
    dialogs.ShowMessage(nullptr, MessageIcon::None, QStringLiteral("Information"),
                        QString::fromLatin1(kAlreadyRunning));
    return 0;
  }
  TFrmVelliro window(environment, dialogs);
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
  const int result = app.exec();
  if (guarded != nullptr) guarded->showFailure = nullptr;  // it names the window
  return result;
}

}  // namespace velliro
