/*
 * Button that draws extra sprites over its main picture. Each state set the base class loads gets
 * a matching set of extras under the same group id. Whenever the visual is chosen, m_currentExtras
 * is refilled with plain pointers to the sprites for that state, which m_extraSets keeps alive, so
 * the pointers must go whenever the sets do.
 */
#include "Gui/widgets/guiButtonEx.h"

#include <utility>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"

guiButtonEx::guiButtonEx(std::int32_t id, Engine::iXML* node)
    : guiButton(id, Engine::cVector2(0.0f, 0.0f)) {
  clear();
  load(node);
}

guiButtonEx::guiButtonEx(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) {
    // The base constructor has already loaded this child, but without extras, since the overrides
    // here were not yet in force. That result is dropped and the node read again.
    clear();
    load(child);
  }
}

guiButtonEx::~guiButtonEx() {
  m_currentExtras.clear();
  m_extraSets.clear();
}

void guiButtonEx::clear() {
  guiButton::clear();
  m_currentExtras.clear();
  m_extraSets.clear();
}

void guiButtonEx::refreshResources() {
  guiButton::refreshResources();
  for (auto& [id, set] : m_extraSets) {
    for (auto* list : {&set.out, &set.pressed, &set.disabled}) {
      for (auto& sprite : *list) {
        if (sprite) sprite->reload();
      }
    }
  }
}

void guiButtonEx::setState(std::int32_t groupId) {
  // An id with no set is ignored and the current look stays. The current id passes, so the visual
  // can still be refreshed.
  if (groupId != m_state && m_extraSets.find(groupId) == m_extraSets.end()) return;
  guiButton::setState(groupId);
}

void guiButtonEx::updateVisual() {
  guiButton::updateVisual();
  m_currentExtras.clear();
  auto it = m_extraSets.find(m_state);
  if (it == m_extraSets.end()) return;
  const std::vector<std::shared_ptr<gfxSprite>>* list = &it->second.out;
  // Repeats the tests of guiButton::updateVisual; the two must agree, or extras of one state would
  // lie over the picture of another.
  if (!m_enabled && m_disabled) {
    list = &it->second.disabled;
  } else if (m_hovered && m_pressed && m_pressedVisual) {
    list = &it->second.pressed;
  }
  for (const auto& sprite : *list) m_currentExtras.push_back(sprite.get());
}

void guiButtonEx::load(Engine::iXML* node) {
  m_currentExtras.clear();
  guiButton::load(node);
}

void guiButtonEx::loadSpriteList(Engine::iXML* node, const char* section,
                                 std::vector<std::shared_ptr<gfxSprite>>& list,
                                 const char* fallback) {
  if (!node) return;
  Engine::iXML* source = nullptr;
  bool shift = false;
  if (!node->getChild(section, source)) {
    // Without its own section, pressed reads the out sprites again and shifts them by
    // m_pressedOffset.
    if (!fallback || !node->getChild(fallback, source)) return;
    shift = true;
  }
  const int count = source->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!source->getChildAt(i, child, nullptr) || !child) continue;
    auto sprite = std::make_shared<gfxSprite>(child);
    if (shift) sprite->setPosition(*sprite->getPosition() + m_pressedOffset);
    list.push_back(std::move(sprite));
  }
}

void guiButtonEx::loadStateSet(Engine::iXML* node) {
  guiButton::loadStateSet(node);
  if (!node) return;
  ExtraSet set;
  loadSpriteList(node, "out", set.out, nullptr);
  loadSpriteList(node, "pressed", set.pressed, "out");
  loadSpriteList(node, "disabled", set.disabled, nullptr);
  unsigned groupId = 0;
  Engine::parseUIntW(groupId, node->getAttribute("group_id"));
  m_extraSets.emplace(static_cast<std::int32_t>(groupId), std::move(set));
}

void guiButtonEx::drawOverVisual(const Engine::cVector2& anchored) {
  for (gfxSprite* extra : m_currentExtras) {
    // An extra's position counts from the button's anchored point: (5, 5) at (100, 50) draws at
    // (105, 55).
    extra->drawTransformed(anchored + *extra->getPosition(), getValue(), 1.0f, 1.0f);
  }
}
