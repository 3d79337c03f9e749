#include "app/ui/single_instance_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace velliro {
namespace {

constexpr char kMagic[] = "VELLIRO1";
constexpr qsizetype kMagicSize = 8;
constexpr qsizetype kHeaderSize = kMagicSize + 4;
// Far more than any list of paths; a larger announcement is not a later start of ours.
constexpr quint32 kMaxPayload = 64u * 1024u * 1024u;

// path as a folder that belongs to uid and that nobody else may enter. With
// makePrivate a missing folder is created and one of ours with wider rights is narrowed.
bool UsableFolder(const QString& path, unsigned uid, bool makePrivate) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (lstat(name.constData(), &info) != 0) {
    if (!makePrivate || mkdir(name.constData(), 0700) != 0) return false;
    if (lstat(name.constData(), &info) != 0) return false;
  }
  // A symbolic link could lead into a folder another user controls.
  if (!S_ISDIR(info.st_mode) || info.st_uid != uid) return false;
  if ((info.st_mode & 077) != 0) {
    if (!makePrivate || chmod(name.constData(), 0700) != 0) return false;
  }
  return true;
}

QByteArray Frame(const QStringList& paths) {
  QByteArray payload;
  {
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << paths;
  }
  QByteArray block(kMagic, kMagicSize);
  QDataStream size(&block, QIODevice::Append);
  size << static_cast<quint32>(payload.size());
  return block + payload;
}

}  // namespace

QString ChooseRuntimeFolder(const QString& xdgRuntimeDir, const QString& tempDir,
                            const QString& cacheDir, unsigned uid) {
  if (UsableFolder(xdgRuntimeDir, uid, false)) return QDir::cleanPath(xdgRuntimeDir);
  if (!tempDir.isEmpty()) {
    const QString own = QDir(tempDir).filePath(QStringLiteral("velliro-%1").arg(uid));
    if (UsableFolder(own, uid, true)) return QDir::cleanPath(own);
  }
  if (!cacheDir.isEmpty() && QDir().mkpath(cacheDir)) {
    const QString own = QDir(cacheDir).filePath(QStringLiteral("velliro"));
    if (UsableFolder(own, uid, true)) return QDir::cleanPath(own);
  }
  return {};
}

QString RuntimeFolder() {
  return ChooseRuntimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(),
                             QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                             static_cast<unsigned>(geteuid()));
}

SingleInstanceGuard::SingleInstanceGuard(const QString& lockFile, QObject* parent)
    : QObject(parent), lockFile_(lockFile), lock_(lockFile) {
  // Never judge a live owner stale by age; a dead owner's lock is still taken over.
  lock_.setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() {
  // The socket goes before the lock, so a start that wins the lock finds no old socket.
  server_.reset();
}

bool SingleInstanceGuard::TryAcquire() { return lock_.isLocked() || lock_.tryLock(0); }

bool SingleInstanceGuard::HeldByAnotherCopy() const {
  return !lock_.isLocked() && lock_.error() == QLockFile::LockFailedError;
}

bool SingleInstanceGuard::Listen() {
  if (!lock_.isLocked()) return false;
  if (server_ && server_->isListening()) return true;
  const QString socketPath = SocketPath(lockFile_);
  // Holding the lock, any socket file there is left over from a copy that died.
  QLocalServer::removeServer(socketPath);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath)) {
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
      ReadRequest(socket);
    }
  });
  return true;
}

void SingleInstanceGuard::ReadRequest(QLocalSocket* socket) {
  if (socket->bytesAvailable() < kHeaderSize) return;
  const QByteArray header = socket->peek(kHeaderSize);
  if (!header.startsWith(QByteArray(kMagic, kMagicSize))) {
    socket->abort();
    return;
  }
  quint32 size = 0;
  QDataStream(header.mid(kMagicSize)) >> size;
  if (size > kMaxPayload) {
    socket->abort();
    return;
  }
  if (socket->bytesAvailable() < kHeaderSize + static_cast<qsizetype>(size)) return;
  socket->read(kHeaderSize);
  const QByteArray payload = socket->read(size);
  QStringList paths;
  QDataStream in(payload);
  in >> paths;
  if (in.status() != QDataStream::Ok) {
    socket->abort();
    return;
  }
  socket->write("OK");
  socket->flush();
  // Adding runs its own event loop; let it start after this handler has returned.
  QMetaObject::invokeMethod(this, [this, paths] { emit Requested(paths); }, Qt::QueuedConnection);
}

bool SingleInstanceGuard::HandOver(const QString& lockFile, const QStringList& paths,
                                   int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  const auto left = [&] { return static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())); };
  QLocalSocket socket;
  // The first copy may hold the lock but not listen yet: it is still starting.
  for (;;) {
    socket.connectToServer(SocketPath(lockFile));
    if (socket.waitForConnected(left())) break;
    if (left() == 0) return false;
    QThread::msleep(50);
  }
  socket.write(Frame(paths));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(left())) return false;
  }
  QByteArray answer;
  while (answer.size() < 2) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left())) return false;
    answer += socket.readAll();
  }
  socket.disconnectFromServer();
  return answer.startsWith("OK");
}

QString SingleInstanceGuard::SocketPath(const QString& lockFile) {
  QString base = lockFile;
  if (base.endsWith(QLatin1String(".lock"))) base.chop(5);
  return base + QStringLiteral(".socket");
}

QString SingleInstanceGuard::DefaultLockFile() {
  const QString folder = RuntimeFolder();
  if (!folder.isEmpty()) return QDir(folder).filePath(QStringLiteral("QUORVAN_Velliro.lock"));
  // Nowhere private: a name of this user's own in the shared folder, so that at least
  // no other user's lock is in the way.
  return QDir(QDir::tempPath())
      .filePath(QStringLiteral("QUORVAN_Velliro-%1.lock").arg(static_cast<unsigned>(geteuid())));
}

}  // namespace velliro
