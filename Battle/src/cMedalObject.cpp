#include "Battle/cMedalObject.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiImage.h"

cMedalObject::cMedalObject(Engine::iXML* parent, const char* childName) {
  Engine::iXML* node = nullptr;
  if (!parent || !childName || !parent->getChild(childName, node) || !node) return;
  m_picture = new guiImage(0, node);
  // Effects stay where the picture was laid out, even if it moves later.
  m_position = m_picture->getPosition();
  Engine::iXML* particles = nullptr;
  if (!node->getChild("particles", particles) || !particles) return;
  cExplodingManager* manager = getExplodingManager();
  for (int i = 0; i < particles->getChildCount(); ++i) {
    Engine::iXML* effect = nullptr;
    if (!particles->getChildAt(i, effect, nullptr) || !effect) continue;
    std::string name;
    Engine::parseStringW(name, effect->getAttribute("name"));
    Engine::cVector2 delta(0.0f, 0.0f);
    Engine::parseVector2W(delta, effect->getAttribute("delta"));
    // The effect emits at the origin of its own space; drawing translates it
    // to the picture. Not forced: a slow machine goes without the sparkle.
    const Engine::cVector2 origin(0.0f, 0.0f);
    cEmitter* emitter =
        manager ? manager->createExternalEmitter(name.c_str(), &origin, false) : nullptr;
    if (emitter) m_effects.emplace_back(emitter, delta);
  }
}

cMedalObject::~cMedalObject() {
  for (auto& [emitter, offset] : m_effects) delete emitter;
  m_effects.clear();
  delete m_picture;
}

void cMedalObject::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  if (m_picture) m_picture->setOrigin(origin);
}

void cMedalObject::draw() {
  if (!m_visible || !m_picture) return;
  m_picture->draw();
  gfxSprite* sprite = m_picture->getSprite();
  for (auto& [emitter, offset] : m_effects) {
    Engine::cVector2 p(m_position.x + offset.x, m_position.y + offset.y);
    if (sprite) sprite->applyAnchorXY(&p.x, &p.y);
    p = p + m_origin;
    emitter->setTranslation(p);
    emitter->draw(-1);
  }
}
