#include "layout/ui/background_priority.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace velliro {

void LowerCurrentThreadPriority() {
#ifdef __linux__
  // On Linux the nice value belongs to the thread, not the process.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  const int current = getpriority(PRIO_PROCESS, tid);
  setpriority(PRIO_PROCESS, tid, current + 5);
#endif
}

}  // namespace velliro
