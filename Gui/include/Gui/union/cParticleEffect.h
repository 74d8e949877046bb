// cParticleEffect: a widget that runs one particle effect, named by its
// element's "name", as a caller-owned emitter of the particle manager. The
// manager advances the emitter; the widget places it (the emitter is made at
// (0, 0) and translated, particles already out moving with it), draws it
// (all layers) while visible, only where its optional "mask" sprite has
// pixels of alpha above 0x88 (cStencilMask), and deletes it.
// Placement follows the position and the origin at once; an anchor change
// waits for the next placement (a position or origin change, or a frame in
// which the screen size changed).
// Without a name, without a manager or when the manager refuses the effect,
// the widget holds no emitter and draws nothing.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class cEmitter;
class gfxSprite;

namespace Engine {
class iXML;
}

class cParticleEffect : public guiObject {
 public:
  // offset (may be null) is added to the "position" attribute; force asks for
  // the effect even on a slow machine.
  cParticleEffect(std::int32_t id, Engine::iXML* node, const Engine::cVector2* offset, bool force);
  ~cParticleEffect() override;

  void draw() override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override { return m_anchor; }
  void setAnchor(std::int32_t anchor) override;
  bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
  void setAnchorRelativeParent(bool relative) override;
  void refreshResources() override;

  cEmitter* getEmitter() const { return m_emitter; }
  // The anchored position plus the origin, as the next placement takes it.
  Engine::cVector2 getEmitPoint();
  // Where the last placement translated the emitter.
  const Engine::cVector2& getPlacedAt() const { return m_placedAt; }
  gfxSprite* getMask() const { return m_mask; }
  // Moves the emitter (and the mask) to getEmitPoint; nothing without an
  // emitter.
  void updatePlacement();

 private:
  cEmitter* m_emitter = nullptr;
  gfxSprite* m_mask = nullptr;
  Engine::cVector2 m_position;
  Engine::cVector2 m_maskOffset{0.0f, 0.0f};
  Engine::cVector2 m_placedAt{0.0f, 0.0f};
  std::int32_t m_anchor = 0;
  bool m_anchorRelativeParent = false;
};
