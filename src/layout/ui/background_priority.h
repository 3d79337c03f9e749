// Lets long work give way to the user-interface thread when the cores are busy.
#pragma once

namespace velliro {

// Lowers the calling thread's scheduling priority a little; threads it starts later
// inherit it. Does nothing where the platform offers no such thing.
void LowerCurrentThreadPriority();

}  // namespace velliro
