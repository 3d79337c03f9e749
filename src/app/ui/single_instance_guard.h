// Keeps a second copy of the program from starting: a lock file that the first copy
// holds while it runs. A lock left behind by a crashed copy is taken over.
#pragma once

#include <QLockFile>
#include <QString>

namespace velliro {

class SingleInstanceGuard {
 public:
  explicit SingleInstanceGuard(const QString& lockFile);

  // True when this process now holds the lock (or already did).
  bool TryAcquire();

  // "QUORVAN_Velliro" in the temporary folder.
  static QString DefaultLockFile();

 private:
  QLockFile lock_;
};

}  // namespace velliro
