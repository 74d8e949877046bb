/*
 * Edits a mission's crossroads, which are circles with a centre and a radius. Pressing sets the
 * centre of a pending circle, dragging sizes it and releasing adds it to the list if it is large
 * enough. Pressing inside an existing circle removes that one first. Saving replaces the children
 * of the "crossroads" element with the list held here.
 */
#include "Editor/cCrossroadsEditorMode.h"

#include <cmath>

#include "Editor/EditorOverlay.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"

namespace {

float distance(const Engine::cVector2& a, const Engine::cVector2& b) {
  return Engine::cVector2(a.x - b.x, a.y - b.y).getLength();
}

}  // namespace

void cCrossroadsEditorMode::load(Engine::iXML* missionNode) {
  m_crossroads.clear();
  cEditorMode::load(missionNode);
  Engine::iXML* background = findBackground();
  if (!background) return;
  m_backgroundOffset = readBackgroundOffset(background);
  Engine::iXML* list = editorio::child(background, "crossroads");
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    Engine::iXML* node = nullptr;
    if (!list->getChildAt(i, node, nullptr) || !node) continue;
    cEditorCrossroad record;
    record.position = editorio::readPoint(node, "position", Engine::cVector2(0.0f, 0.0f));
    Engine::parseFloatW(record.radius, node->getAttribute("radius"));
    m_crossroads.push_back(record);
  }
}

// The element is created when the background has none. Its children are rebuilt from radius and
// position alone, so a new field of the record must be written here to survive a save.
bool cCrossroadsEditorMode::save() {
  Engine::iXML* background = findBackground();
  Engine::cXML* writableBackground = editorio::writable(background);
  if (!writableBackground) return true;
  Engine::iXML* found = editorio::child(background, "crossroads");
  Engine::cXML* list =
      found ? editorio::writable(found) : writableBackground->addChild("crossroads");
  if (!list) return true;
  list->clearChildren();
  for (const cEditorCrossroad& record : m_crossroads) {
    Engine::cXML* node = list->addChild("crossroad");
    node->setAttribute("radius", editorio::formatFloat(record.radius));
    node->setAttribute("position", editorio::formatPoint(record.position));
  }
  return true;
}

void cCrossroadsEditorMode::update(float) {
  Engine::cVector2 p(0.0f, 0.0f);
  const bool down = pointerInMode(m_backgroundOffset, p);
  if (!down) {
    if (m_drawing) {
      // A plain click leaves a radius near zero and adds nothing, which is how a click can serve
      // purely to delete.
      if (m_pending.radius > kMinRadius) m_crossroads.push_back(m_pending);
      m_pending = cEditorCrossroad();
      m_drawing = false;
    }
    return;
  }
  if (m_drawing) {
    // Pressing at (100,100) and dragging to (130,140) gives a radius of 50.
    m_pending.radius = distance(m_pending.position, p);
    return;
  }
  for (auto it = m_crossroads.begin(); it != m_crossroads.end(); ++it)
    if (it->radius > distance(it->position, p)) {
      m_crossroads.erase(it);
      // Erasing invalidates the iterator, so the loop must stop; at most one circle goes per
      // press.
      break;
    }
  m_drawing = true;
  m_pending.position = p;
  m_pending.radius = 0.0f;
}

void cCrossroadsEditorMode::draw() {
  const float z = zoom();
  auto circle = [&](const cEditorCrossroad& record) {
    Engine::cVector2 s;
    if (modeToScreen(record.position, m_backgroundOffset, s))
      editoroverlay::drawCircle(s, record.radius * z, kColor);
  };
  for (const cEditorCrossroad& record : m_crossroads) circle(record);
  // The pending circle is drawn as well, so its size shows during the drag.
  circle(m_pending);
}

std::wstring cCrossroadsEditorMode::getDescription() { return L"crossroads editor mode"; }
