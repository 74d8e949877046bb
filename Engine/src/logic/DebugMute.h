// Debug output per thread: while muted, debugPrint of the calling thread
// writes nothing. Helper threads that leave their failures to the engine's
// thread (which repeats and logs them) stay quiet this way, and the debug
// sink is only ever called from one thread.
#pragma once

namespace Engine {

void setThreadDebugMuted(bool muted);

}  // namespace Engine
