// Inside the platform layer only: the SDL objects behind our handles.
#pragma once

#include <SDL.h>

#include <functional>

#include "Platform/pfWindow.h"

namespace pf {

// The SDL window behind a window handle; null for headless windows.
SDL_Window* sdlWindow(WindowHandle window);
// True once SDL's video subsystem is up (the SDL backend is active).
bool sdlVideoReady();

// Every SDL event that the message pump takes from SDL's queue is handed to
// the installed hooks first (input devices read keys, mouse and joystick from
// them). A hook may remove itself or others while it runs.
using SdlEventHook = std::function<void(const SDL_Event&)>;
int addSdlEventHook(SdlEventHook hook);  // returns an id for removal
void removeSdlEventHook(int id);

}  // namespace pf
