// What the glow widgets share: their light-green glow and where their visual
// stands on the screen.
#pragma once

#include <memory>

#include "Engine/cVector2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"

// The colour every game owner gives its glow.
inline std::unique_ptr<cGlow> makeWidgetGlow() { return std::make_unique<cGlow>(0.5f, 0.9f, 0.5f); }

// The visual's own position, its anchor applied, plus the widget's origin;
// nothing without a visual.
inline void visualScreenPosition(gfxSprite* visual, const Engine::cVector2& origin,
                                 Engine::cVector2& out) {
  if (!visual) return;
  out = *visual->getPosition();
  visual->applyAnchorXY(&out.x, &out.y);
  out.x += origin.x;
  out.y += origin.y;
}
