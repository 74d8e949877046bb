// One running copy per window-class name.
//
// Which copy runs is decided by the instance lock: a file in the user's
// runtime folder held with flock for as long as the copy runs. It is taken
// before anything else starts, so it decides even while the first copy is
// still starting up or too busy to answer, and a crashed copy leaves no lock
// behind. Beside it, the first copy listens on a local socket named after the
// class; a second copy that finds the listener asks it to come to the front
// (restored when minimised) and is told whether anybody answered. The request
// is served from the first copy's message pump (`pf::peekMessage`).
#pragma once

#include <string>

#include "Platform/pfWindow.h"

namespace pf {

enum class InstanceLock {
  Taken,          // this process holds the lock now (also when it held it already)
  HeldElsewhere,  // another process holds it: another copy runs or is starting
  Unavailable,    // no usable runtime folder or lock file (the last error text says why)
};

// Takes the lock of `className` for this process, without waiting. The lock
// lives in $XDG_RUNTIME_DIR when that is an absolute path to a folder only we
// can enter, else in a private folder "pf-runtime-<uid>" (0700) in $TMPDIR or
// /tmp; a fallback folder that exists but is not a private folder of ours is
// never used. Child processes do not inherit the lock.
InstanceLock lockInstance(const std::wstring& className);
// Gives the lock up (the lock file stays; nothing when it is not held).
void unlockInstance(const std::wstring& className);
// The lock file's path for `className` (the private folder is made when
// needed); empty when there is no usable runtime folder.
std::string instanceLockPath(const std::wstring& className);

// True when another process holds `className`; that process is asked to bring
// its window of that class to the front. Waits at most a short time.
bool activateRunningInstance(const std::wstring& className);

// Starts answering requests for `className` on behalf of `window`; a request
// restores the window through a sent MSG_SYSCOMMAND/SYSCMD_RESTORE when it is
// minimised and brings it to the foreground otherwise. False when another
// process already answers for that name.
bool listenForInstances(const std::wstring& className, WindowHandle window);
void stopListening(const std::wstring& className);

}  // namespace pf
