#include "app/ui/program_entry.h"

#include <QApplication>

#include "app/ui/app_environment.h"
#include "widgets/dialog_seam.h"
#include "app/ui/frm_velliro.h"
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
  window.show();
  return app.exec();
}

}  // namespace velliro
