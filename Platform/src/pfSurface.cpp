// Clear-and-present surfaces: an OpenGL compatibility context on SDL windows,
// a remembered colour on headless ones. The surface must be destroyed before
// its window.
#include "Platform/pfSurface.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

#include "Platform/pfSystem.h"
#include "pfSdlAccess.h"
#include "pfWindowInternal.h"

namespace pf {

namespace {

using ClearColorFn = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFn = void(APIENTRY*)(GLbitfield);
using ReadPixelsFn = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
using ReadBufferFn = void(APIENTRY*)(GLenum);
using PixelStoreiFn = void(APIENTRY*)(GLenum, GLint);

}  // namespace

// A null context marks a headless surface, and the drawing functions then work from lastClear
// alone. The context belongs to the surface, but the window and its SDL window do not.
struct Surface {
  WindowHandle window = nullptr;
  // Kept as a copy so that makeCurrent can notice when the window's SDL window has been replaced
  // or removed.
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  std::uint32_t lastClear = 0;
  std::uint64_t presents = 0;
  ClearColorFn clearColor = nullptr;
  ClearFn clear = nullptr;
  ReadPixelsFn readPixels = nullptr;
  ReadBufferFn readBuffer = nullptr;
  PixelStoreiFn pixelStorei = nullptr;

  // False when the window (or its SDL window) is gone.
  bool makeCurrent() const {
    if (!context || !isLiveWindow(window) || window->sdl != sdl) return false;
    // Both are compared because a context can be current on a different window. When they match,
    // the switch is skipped.
    if (SDL_GL_GetCurrentContext() == context && SDL_GL_GetCurrentWindow() == sdl) return true;
    return SDL_GL_MakeCurrent(sdl, context) == 0;
  }
};

Surface* createSurface(WindowHandle window) {
  if (!isLiveWindow(window)) return nullptr;
  auto* surface = new Surface;
  surface->window = window;
  if (!window->sdl) return surface;  // headless: remembers and counts only

  surface->sdl = window->sdl;
  // Creating the context also makes it current, which the function lookups below depend on.
  surface->context = SDL_GL_CreateContext(window->sdl);
  if (!surface->context) {
    setLastErrorText(std::string(SDL_GetError()) + "\n");
    delete surface;
    return nullptr;
  }
  surface->clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  surface->clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  surface->readPixels = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
  surface->readBuffer = reinterpret_cast<ReadBufferFn>(SDL_GL_GetProcAddress("glReadBuffer"));
  surface->pixelStorei = reinterpret_cast<PixelStoreiFn>(SDL_GL_GetProcAddress("glPixelStorei"));
  // glReadBuffer and glPixelStorei may be missing, and readPixel checks them before use. The other
  // three are called unchecked, so a surface without them must not be returned.
  if (!surface->clearColor || !surface->clear || !surface->readPixels) {
    setLastErrorText("The OpenGL context lacks the basic drawing calls.\n");
    destroySurface(surface);
    return nullptr;
  }
  return surface;
}

void destroySurface(Surface* surface) {
  if (!surface) return;
  if (surface->context) {
    // The context is released from the thread first, so that it isn't current when deleted.
    if (SDL_GL_GetCurrentContext() == surface->context) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(surface->context);
  }
  delete surface;
}

void clearSurface(Surface* surface, std::uint32_t argb) {
  if (!surface) return;
  // Recorded before the context check, so the colour is remembered even when nothing can be drawn.
  surface->lastClear = argb;
  if (!surface->context || !surface->makeCurrent()) return;
  // Splits the ARGB value into fractions: 0xFF800040 gives alpha 1.0, red 128/255 (about 0.502),
  // green 0 and blue 64/255 (about 0.251).
  const float a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
  const float r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(argb & 0xFF) / 255.0f;
  surface->clearColor(r, g, b, a);
  surface->clear(GL_COLOR_BUFFER_BIT);
}

void presentSurface(Surface* surface) {
  if (!surface) return;
  // Counts requests, not completed swaps: headless surfaces and ones whose window is gone are
  // counted too.
  ++surface->presents;
  if (surface->context && surface->makeCurrent()) SDL_GL_SwapWindow(surface->sdl);
}

std::uint64_t presentCount(const Surface* surface) { return surface ? surface->presents : 0; }

// A headless surface returns its last clear colour for any coordinates. Otherwise 0 stands for a
// failure or a point outside the drawable, which looks the same as transparent black.
std::uint32_t readPixel(Surface* surface, int x, int y) {
  if (!surface) return 0;
  if (!surface->context) return surface->lastClear;
  if (!surface->makeCurrent()) return 0;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(surface->sdl, &width, &height);
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Reads the back buffer, whose contents are undefined after a swap, so read before calling
  // presentSurface.
  if (surface->readBuffer) surface->readBuffer(GL_BACK);
  if (surface->pixelStorei) surface->pixelStorei(GL_PACK_ALIGNMENT, 1);
  unsigned char rgba[4] = {0, 0, 0, 0};
  // OpenGL rows run from the bottom up.
  surface->readPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Reorders the RGBA bytes into the ARGB layout that clearSurface takes, so the two values can be
  // compared directly.
  return (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) |
         (std::uint32_t{rgba[1]} << 8) | std::uint32_t{rgba[2]};
}

}  // namespace pf
