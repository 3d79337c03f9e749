#include <QApplication>
#include <QStyleFactory>

#include "app/ui/app_environment.h"
#include "app/ui/dialog_seam.h"
#include "app/ui/guarded_application.h"
#include "app/ui/program_entry.h"
#include "app/ui/single_instance_guard.h"

int main(int argc, char** argv) {
  velliro::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velliro"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  velliro::QtDialogSeam dialogs;
  return velliro::RunVelliro(app, dialogs, velliro::AppEnvironment::ForRunningProgram(),
                             velliro::SingleInstanceGuard::DefaultLockFile());
}
