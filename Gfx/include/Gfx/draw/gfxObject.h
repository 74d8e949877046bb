// gfxObject: the abstract base of the 2D drawables (sprites, animations,
// bitmap-font texts). Holds what every drawable shares (anchor, the
// anchor-relative-parent flag, two flip flags, alpha) and fixes the first
// eighteen virtual operations, so that owners can place, tint, flip and
// anchor any drawable without knowing its kind. Getters return pointers into
// the object, valid while it lives.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

class gfxObject {
 public:
  gfxObject() = default;
  virtual ~gfxObject() = default;

  virtual const Engine::cVector2* getPosition() = 0;
  virtual void setPosition(const Engine::cVector2& position) = 0;
  virtual const bool* getUseFilter() = 0;
  virtual void setUseFilter(const bool& useFilter) = 0;
  virtual const std::uint32_t* getColor() = 0;
  virtual void setColor(const std::uint32_t& color) = 0;
  virtual float getAlpha() { return m_alpha; }
  // 0 transparent .. 1 opaque.
  virtual void setAlpha(float alpha) = 0;
  virtual const std::int32_t* getAnchor() { return &m_anchor; }
  virtual void setAnchor(const std::int32_t& anchor) { m_anchor = anchor; }
  virtual const bool* getAnchorRelativeParent() { return &m_anchorRelativeParent; }
  virtual void setAnchorRelativeParent(const bool& relative) { m_anchorRelativeParent = relative; }
  virtual void setFlip(bool flipV, bool flipH) {
    m_flipV = flipV;
    m_flipH = flipH;
  }
  virtual void getFlip(bool* flipV, bool* flipH) {
    *flipV = m_flipV;
    *flipH = m_flipH;
  }
  virtual void applyAnchor(Engine::cVector2& p) { applyAnchorXY(&p.x, &p.y); }
  // Turns a position measured from the anchor's point of the logical screen
  // (halves truncated to whole pixels) into a drawing position, then adds the
  // renderer's view offset, for every anchor, 0 included. Creates the
  // renderer when it does not exist yet.
  virtual void applyAnchorXY(float* x, float* y);
  // Reloads the texture or font after the resource manager dropped it.
  virtual void reload() = 0;

 protected:
  std::int32_t m_anchor = 0;
  bool m_anchorRelativeParent = false;
  bool m_flipV = false;
  bool m_flipH = false;
  float m_alpha = 1.0f;
};
