// cParticleEffect: a widget that runs one particle effect, named by its
// element's "name", as a caller-owned emitter of the particle manager. The
// manager advances the emitter; the widget draws it (all layers) while
// visible, only where its optional "mask" sprite has opaque pixels (through
// the stencil buffer), and deletes it.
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
  // Where the effect emits: the anchored position plus the origin.
  Engine::cVector2 getEmitPoint();

 private:
  void moveEmitter();

  cEmitter* m_emitter = nullptr;
  gfxSprite* m_mask = nullptr;
  Engine::cVector2 m_position;
  std::int32_t m_anchor = 0;
  bool m_anchorRelativeParent = false;
};
