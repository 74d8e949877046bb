// Inside the platform layer (and its tests) only: OpenGL device creation on a
// raw SDL window.
#pragma once

#include "Platform/device/gfxDevice.h"

struct SDL_Window;

namespace pf::gfx {

// The window must have been created with SDL_WINDOW_OPENGL. The device does
// not own the window, which must outlive it.
Result createOpenGlDeviceForSdlWindow(SDL_Window* window, const PresentParams& params,
                                      Device** out);

// Creates a hidden SDL window of the back buffer's size and the device on it;
// the device owns the window. SDL's video subsystem is started when needed and
// left running. For tests and tools that have no window of their own.
Result createOpenGlDeviceWithOwnWindow(const PresentParams& params, Device** out);

}  // namespace pf::gfx
