// The one veil under every modal view: what lies under a dialog that takes
// the frame's input is drawn dimmed, the same way everywhere, so nothing
// looks active that a click cannot reach.
#pragma once

#include <cstdint>

namespace gui {

// Ink at 60 % over whatever lies below.
constexpr std::uint32_t kModalVeilColor = 0x991E2318u;

// One untextured quad over the logical screen, in screen space: in the
// battle that is the whole window, in the menus the centred picture. Draw it
// right before the modal view. Nothing without a renderer.
void drawModalVeil();

}  // namespace gui
