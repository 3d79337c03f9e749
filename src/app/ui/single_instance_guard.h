// Keeps a second copy of the program from starting for the same user: a lock file that
// the first copy holds while it runs, in a folder only that user can write. A lock left
// behind by a crashed copy is taken over. Beside the lock the first copy listens on a
// local socket, so that a later start can hand it files and bring its window forward.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace velliro {

class SingleInstanceGuard : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstanceGuard(const QString& lockFile, QObject* parent = nullptr);
  ~SingleInstanceGuard() override;

  // True when this process now holds the lock (or already did).
  bool TryAcquire();
  // After a failed TryAcquire: true when a running copy holds the lock, false when the
  // lock could not be written at all (such a start runs unguarded).
  bool HeldByAnotherCopy() const;

  // Listens on the socket beside the lock (only while holding it); every later start
  // that reaches it emits Requested. False when the socket cannot be opened.
  bool Listen();

  // For a later start: hands paths (absolute, may be empty) to the copy that holds the
  // lock and waits until it has taken them. False when no copy answered in time.
  static bool HandOver(const QString& lockFile, const QStringList& paths, int timeoutMs = 5000);

  // The socket that belongs to a lock file.
  static QString SocketPath(const QString& lockFile);

  // "QUORVAN_Velliro.lock" in the folder RuntimeFolder() picks for this user.
  static QString DefaultLockFile();

 signals:
  // A later start asked for the window; paths are the files and folders it was given.
  void Requested(const QStringList& paths);

 private:
  void ReadRequest(QLocalSocket* socket);

  QString lockFile_;
  QLockFile lock_;
  std::unique_ptr<QLocalServer> server_;
};

// The folder for the lock and the socket of user uid: xdgRuntimeDir when it is an
// absolute path to a folder of that user that nobody else may enter; else
// "velliro-<uid>" in tempDir, created private to the user (an existing one must belong
// to the user and is made private); else "velliro" in cacheDir, created likewise.
// Empty when none of them can be used.
QString ChooseRuntimeFolder(const QString& xdgRuntimeDir, const QString& tempDir,
                            const QString& cacheDir, unsigned uid);

// ChooseRuntimeFolder for the running user and environment.
QString RuntimeFolder();

}  // namespace velliro
