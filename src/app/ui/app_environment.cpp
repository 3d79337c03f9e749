/*
 * Builds an AppEnvironment either from the running executable, with the settings location left to
 * ChooseSettingsLocation, or from a given folder, where that folder's Options.ini is both read and
 * written.
 */
#include "app/ui/app_environment.h"

#include <QCoreApplication>
#include <QDir>

#include "app/core/app_path.h"

namespace velliro {
namespace {

// Going through UTF-16 keeps non-ASCII folder names intact in the path.
std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

}  // namespace

AppEnvironment AppEnvironment::ForRunningProgram() {
  AppEnvironment env;
  env.appPath =
      QString::fromStdString(GetAppPath(QCoreApplication::applicationFilePath().toStdString()));
  env.settings = ChooseSettingsLocation(ToPath(env.appPath), UserConfigDir());
  return env;
}

AppEnvironment AppEnvironment::InFolder(const QString& folder) {
  AppEnvironment env;
  // A relative folder becomes absolute, and the added `/` keeps the rule that appPath ends in a
  // separator.
  env.appPath = QDir(folder).absolutePath() + QLatin1Char('/');
  const std::filesystem::path file = ToPath(env.appPath) / "Options.ini";
  env.settings = {file, file};
  return env;
}

}  // namespace velliro
