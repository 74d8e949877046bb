/*
 * Image widget whose sprite is a gfxAnimation2, read from the node itself or from a named child.
 * The animation is set playing before setSprite receives it, and update advances it.
 */
#include "Gui/widgets/guiAnimation.h"

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"

guiAnimation::guiAnimation(std::int32_t id, Engine::iXML* node) : guiImage(id, node) {
  if (!node) return;
  auto* animation = new gfxAnimation2(node);
  animation->setPlaying(true);
  setSprite(animation);
}

guiAnimation::guiAnimation(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiImage(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (!parent || !childName || !parent->getChild(childName, child)) return;
  auto* animation = new gfxAnimation2(child);
  animation->setPlaying(true);
  setSprite(animation);
}

gfxAnimation2* guiAnimation::getAnimation() const { return dynamic_cast<gfxAnimation2*>(m_sprite); }

std::int32_t guiAnimation::update(float elapsed) {
  // The cast gives null for a missing sprite or another sprite class.
  if (gfxAnimation2* animation = getAnimation()) animation->update(elapsed);
  return m_id;
}
