// The program's start: one copy per user at a time, then the main window until it closes.
#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace velliro {

class DialogSeam;
struct AppEnvironment;

inline constexpr const char* kAlreadyRunning = "The software is already running!";

// Returns the exit code. The first copy opens the window with startPaths (absolute
// files and folders) in its list and takes those of every later start. When another
// copy holds lockFile, startPaths go to its window, which comes forward, and the return
// is 0; without paths (or when that copy does not answer) the message is shown first,
// and a hand-over that failed returns 1. No window is created in either case.
int RunVelliro(QApplication& app, DialogSeam& dialogs, const AppEnvironment& environment,
               const QString& lockFile, const QStringList& startPaths = {});

}  // namespace velliro
