// Kept apart from the backend so that code creating devices on raw SDL windows
// does not pull in the window layer.
#include "Platform/device/gfxDevice.h"
#include "gfxSdlGl.h"
#include "pfSdlAccess.h"

namespace pf::gfx {

Result createOpenGlDevice(WindowHandle window, const PresentParams& params, Device** out) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  SDL_Window* sdl = sdlWindow(window);
  if (!sdl) return Result::NotAvailable;
  return createOpenGlDeviceForSdlWindow(sdl, params, out);
}

}  // namespace pf::gfx
