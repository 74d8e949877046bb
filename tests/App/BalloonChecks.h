// What every hint balloon placed beside something owes the player: it lies
// inside the screen, and neither over what it names nor over a control.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/cRect.h"
#include "Gfx/render/gfxRenderer.h"

namespace balloon_checks {

using Controls = std::vector<std::pair<std::string, cRect>>;

inline void expectInsideAndClear(const cRect& balloon, const cRect& target,
                                 const Controls& controls) {
  const float w = float(gfxRenderer::screenWidth());
  const float h = float(gfxRenderer::screenHeight());
  SCOPED_TRACE(::testing::Message()
               << "balloon " << balloon.left << "," << balloon.top << " - " << balloon.right
               << "," << balloon.bottom << " on " << w << " x " << h << " for " << target.left
               << "," << target.top << " - " << target.right << "," << target.bottom);
  EXPECT_GE(balloon.left, 0.0f);
  EXPECT_GE(balloon.top, 0.0f);
  EXPECT_LE(balloon.right, w);
  EXPECT_LE(balloon.bottom, h);
  EXPECT_FALSE(balloon.intersects(target)) << "over what it names";
  for (const auto& [name, rect] : controls)
    EXPECT_FALSE(balloon.intersects(rect)) << "over " << name << " (" << rect.left << ","
                                           << rect.top << " - " << rect.right << ","
                                           << rect.bottom << ")";
}

}  // namespace balloon_checks
