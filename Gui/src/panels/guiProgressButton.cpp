/*
 * A button with an animated progress bar and an optional particle effect at the end of the fill.
 * Loading puts the bar at its target; the first update while visible rewinds it to the current
 * value and starts it toward the target. That same update moves the emitter to the fill's end and
 * restarts it. Once current equals target, later updates only advance the bar.
 */
#include "Gui/panels/guiProgressButton.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/panels/cAnimatedProgress.h"

guiProgressButton::guiProgressButton(std::int32_t id, Engine::iXML* node, const char* childName,
                                     float current, float target)
    : guiButton(id, node, childName),
      m_progress(new cAnimatedProgress()),
      m_current(current),
      m_target(target) {
  Engine::iXML* child = nullptr;
  // Virtual calls made in a constructor do not reach derived classes, and the qualified name makes
  // that plain.
  if (node && childName && node->getChild(childName, child)) guiProgressButton::load(child);
}

guiProgressButton::~guiProgressButton() {
  if (m_updateEmitter) {
    cExplodingManager::removeExternalEmitter(m_updateEmitter);
    delete m_updateEmitter;
  }
  delete m_progress;
}

void guiProgressButton::load(Engine::iXML* child) {
  if (!child) return;
  Engine::iXML* element = nullptr;
  if (child->getChild("progress_control", element)) {
    m_progress->load(element);
    // Must come before setProgress, since the bar ignores values while hidden.
    m_progress->setVisible(true);
    m_progress->setProgress(m_target, true);
  }
  element = nullptr;
  if (!child->getChild("update_particle", element)) return;
  std::string name;
  Engine::parseStringW(name, element->getAttribute("name"));
  if (name.empty()) return;
  Engine::parseVector2W(m_particlePosition, element->getAttribute("position"));
  unsigned anchor = 0;
  Engine::parseUIntW(anchor, element->getAttribute("anchor"));
  if (anchor != 0) {
    const int a = int(anchor);
    resolveScreenAnchor(&a, &m_particlePosition.x, &m_particlePosition.y);
  }
  cExplodingManager* manager = getExplodingManager();
  cEmitter* emitter =
      manager ? manager->createExternalEmitter(name.c_str(), &m_particlePosition, false) : nullptr;
  if (m_updateEmitter) {
    cExplodingManager::removeExternalEmitter(m_updateEmitter);
    // The manager must let go of the emitter before it is deleted.
    delete m_updateEmitter;
  }
  m_updateEmitter = emitter;
  // Held: advanced by the manager but silent until the first animation.
  if (m_updateEmitter) m_updateEmitter->m_state = cEmitter::kHeld;
}

void guiProgressButton::draw() {
  guiButton::draw();
  m_progress->draw();
  if (m_updateEmitter && m_updateEmitter->m_state != cEmitter::kHeld) m_updateEmitter->draw(-1);
}

void guiProgressButton::startAnimation() {
  if (m_current == m_target) return;
  // The immediate call rewinds the bar and also resets its target. Without it, the next call would
  // find the target already set by load and return without animating.
  m_progress->setProgress(m_current, true);
  m_progress->setProgress(m_target, false);
  m_current = m_target;
  m_changed = true;
}

std::int32_t guiProgressButton::update(float elapsed) {
  const std::int32_t result = guiButton::update(elapsed);
  if (!m_visible) return result;
  startAnimation();
  m_progress->update(elapsed);
  if (m_changed && m_updateEmitter) {
    // Uses the fill width after this frame's step, so the burst starts where the bar's edge now
    // stands.
    const Engine::cVector2 at(m_particlePosition.x + m_progress->getFillWidth(),
                              m_particlePosition.y);
    m_updateEmitter->setPosition(&at);
    m_updateEmitter->restart();
    m_changed = false;
  }
  return result;
}
