// The program's start: one copy at a time, then the main window until it closes.
#pragma once

#include <QString>

class QApplication;

namespace velliro {

class DialogSeam;
struct AppEnvironment;

inline constexpr const char* kAlreadyRunning = "The software is already running!";

// Returns the exit code. When another copy holds lockFile it only shows the message
// and returns without creating a window.
int RunVelliro(QApplication& app, DialogSeam& dialogs, const AppEnvironment& environment,
               const QString& lockFile);

}  // namespace velliro
