/*
 * Starts the program. `--help` or `-h` anywhere among the arguments prints the usage, the
 * languages folder found and the English manual's location, then exits with 0. `--version` prints
 * the version and exits with 0. Both are checked before any window or instance lock exists.
 * Otherwise RunVelliro receives the application, a Qt dialog seam, the running program's
 * environment, the default lock file and the start paths, and its result is the exit code. Name,
 * version, desktop file name, Fusion style and theme icon are set before either branch.
 */
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStyleFactory>

#include "app/ui/app_environment.h"
#include "app/ui/guarded_application.h"
#include "app/ui/help_page.h"
#include "app/ui/program_entry.h"
#include "app/ui/single_instance_guard.h"
#include "app/ui/start_paths.h"
#include "i18n/core/language_index.h"
#include "widgets/dialog_seam.h"

int main(int argc, char** argv) {
  velliro::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velliro"));
  QApplication::setApplicationVersion(QStringLiteral(VELLIRO_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("app.velliro.Velliro"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The taskbar's icon: the installed one of the icon theme.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.velliro.Velliro")));
  // The first entry is the program itself, so only the user's arguments remain. A picture
  // literally named `-h` would therefore be taken for the option.
  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
    // Where the files were found, so that an installation can be checked at a glance.
    const QString appPath = velliro::AppEnvironment::ForRunningProgram().appPath;
    // The folder search starts from the executable's folder, so the printed path is the folder the
    // window would use.
    const std::filesystem::path languages =
        velliro::FindLanguagesFolder(std::filesystem::path(appPath.toStdU16String()));
    fputs(
        "Usage: velliro [PICTURE|FOLDER]...\n"
        "Opens the window with the pictures given, and those of each folder, in its list.\n"
        "When Velliro already runs, the pictures go to its window.\n\n",
        stdout);
    fprintf(stdout, "Languages: %s\nManual: %s\n", languages.string().c_str(),
            qPrintable(velliro::HelpPageFor(appPath, QStringLiteral("English"))));
    return 0;
  }
  if (arguments.contains(QLatin1String("--version"))) {
    fputs("velliro " VELLIRO_VERSION "\n", stdout);
    return 0;
  }
  velliro::QtDialogSeam dialogs;
  // StartPathsFromArguments receives the current folder along with the arguments.
  return velliro::RunVelliro(app, dialogs, velliro::AppEnvironment::ForRunningProgram(),
                             velliro::SingleInstanceGuard::DefaultLockFile(),
                             velliro::StartPathsFromArguments(arguments, QDir::currentPath()));
}
