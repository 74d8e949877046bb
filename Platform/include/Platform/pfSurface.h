// The simplest drawing target of a window: clear and present.
//
// On the SDL backend this is an OpenGL context bound to the window; on the
// headless backend it only remembers the last clear colour and counts
// presents. The full graphics device builds on the same context.
#pragma once

#include <cstdint>

#include "Platform/pfWindow.h"

namespace pf {

struct Surface;

// Null when the window has no backend able to draw.
Surface* createSurface(WindowHandle window);
void destroySurface(Surface* surface);
// Clears the whole back buffer to a packed 0xAARRGGBB colour.
void clearSurface(Surface* surface, std::uint32_t argb);
void presentSurface(Surface* surface);
// Number of presents so far (tests and benchmarks).
std::uint64_t presentCount(const Surface* surface);
// Reads the back buffer's pixel at (x, y) from the top left, as 0xAARRGGBB.
std::uint32_t readPixel(Surface* surface, int x, int y);

}  // namespace pf
