#include "app/ui/single_instance_guard.h"

#include <QDir>

namespace velliro {

SingleInstanceGuard::SingleInstanceGuard(const QString& lockFile) : lock_(lockFile) {
  // Never judge a live owner stale by age; a dead owner's lock is still taken over.
  lock_.setStaleLockTime(0);
}

bool SingleInstanceGuard::TryAcquire() { return lock_.isLocked() || lock_.tryLock(0); }

QString SingleInstanceGuard::DefaultLockFile() {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("QUORVAN_Velliro"));
}

}  // namespace velliro
