// Where the running program finds its files.
#pragma once

#include <QString>

#include "app/core/settings_location.h"

namespace velliro {

struct AppEnvironment {
  QString appPath;  // the executable's folder, ending in a separator
  SettingsLocation settings;

  // For the running executable: Options.ini beside it when that folder is writable,
  // else in the user's configuration folder.
  static AppEnvironment ForRunningProgram();
  // Everything in one folder (tests, portable copies).
  static AppEnvironment InFolder(const QString& folder);
};

}  // namespace velliro
