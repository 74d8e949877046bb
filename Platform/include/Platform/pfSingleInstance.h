// One running copy per window-class name.
//
// The first copy listens on a local socket named after the class; a second
// copy that finds the listener asks it to come to the front (restored when
// minimised) and is told whether anybody answered. The request is served from
// the first copy's message pump (`pf::peekMessage`).
#pragma once

#include <string>

#include "Platform/pfWindow.h"

namespace pf {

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
