// The editor's drawing of marks: circles, lines and rectangles as untextured
// quads through the batch renderer, in screen coordinates (logical pixels).
// The renderer's developer overlay draws nothing, so the editor's marks are
// drawn here instead. Nothing is drawn while no renderer exists.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

namespace editoroverlay {

// Segments of a circle's outline.
constexpr int kCircleSegments = 48;
// Width of a circle's outline, in pixels.
constexpr float kCircleWidth = 2.0f;

// The outline of a circle; a radius of 0 or less draws nothing.
void drawCircle(Engine::cVector2 centre, float radius, std::uint32_t argb);
// A line `width` pixels wide (at least 1).
void drawLine(Engine::cVector2 from, Engine::cVector2 to, std::uint32_t argb, float width);
// A filled rectangle with its top-left corner at `position`.
void drawRect(Engine::cVector2 position, float width, float height, std::uint32_t argb);

}  // namespace editoroverlay
