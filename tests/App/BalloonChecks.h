// What every hint balloon placed beside something owes the player: it lies
// inside the screen, and neither over what it names nor over a control; and
// one that points names what it points at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"

namespace balloon_checks {

using Controls = std::vector<std::pair<std::string, cRect>>;

// What the screen shows of a sprite drawn at p (anchored when it has an
// anchor); nothing without a sprite.
inline cRect spriteRect(gfxSprite* sprite, Engine::cVector2 p) {
  cRect r;
  if (!sprite) return r;
  if (*sprite->getAnchor() != 0) sprite->applyAnchor(p);
  r.extend(p.x - float(sprite->getHotspot()->x), p.y - float(sprite->getHotspot()->y));
  r.extend(r.left + float(sprite->getDisplayedWidth()),
           r.top + float(sprite->getDisplayedHeight()));
  return r;
}

inline void expectInsideAndClear(const cRect& balloon, const cRect& target,
                                 const Controls& controls) {
  const float w = float(gfxRenderer::screenWidth());
  const float h = float(gfxRenderer::screenHeight());
  SCOPED_TRACE(::testing::Message()
               << "balloon " << balloon.left << "," << balloon.top << " - " << balloon.right << ","
               << balloon.bottom << " on " << w << " x " << h << " for " << target.left << ","
               << target.top << " - " << target.right << "," << target.bottom);
  EXPECT_GE(balloon.left, 0.0f);
  EXPECT_GE(balloon.top, 0.0f);
  EXPECT_LE(balloon.right, w);
  EXPECT_LE(balloon.bottom, h);
  EXPECT_FALSE(balloon.intersects(target)) << "over what it names";
  for (const auto& [name, rect] : controls)
    EXPECT_FALSE(balloon.intersects(rect))
        << "over " << name << " (" << rect.left << "," << rect.top << " - " << rect.right << ","
        << rect.bottom << ")";
}

// As expectInsideAndClear, and beside the target with its pointer towards
// it: above or below within its width, or left or right within its height,
// with nothing between the pointer and the target but what holds the target
// (as the bar's back holds its slots).
inline void expectBesideAndClear(const cRect& balloon, const Engine::cVector2& pointer,
                                 const cRect& target, const Controls& controls) {
  expectInsideAndClear(balloon, target, controls);
  const Engine::cVector2 c = target.getCenter();
  cRect way;
  if (balloon.bottom <= target.top || balloon.top >= target.bottom) {
    EXPECT_NEAR(pointer.x, c.x, target.getWidth() / 2 + 1.0f) << "the pointer misses it";
    way.extend(pointer.x - 1.0f, pointer.y);
    way.extend(pointer.x + 1.0f, balloon.bottom <= target.top ? target.top : target.bottom);
  } else if (balloon.right <= target.left || balloon.left >= target.right) {
    EXPECT_NEAR(pointer.y, c.y, target.getHeight() / 2 + 1.0f) << "the pointer misses it";
    way.extend(pointer.x, pointer.y - 1.0f);
    way.extend(balloon.right <= target.left ? target.left : target.right, pointer.y + 1.0f);
  } else {
    ADD_FAILURE() << "the balloon is not beside what it names";
  }
  for (const auto& [name, rect] : controls) {
    if (!rect.intersects(target)) {
      EXPECT_FALSE(way.intersects(rect)) << "the pointer names " << name << " instead";
    }
  }
}

}  // namespace balloon_checks
