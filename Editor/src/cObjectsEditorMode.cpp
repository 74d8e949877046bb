/*
 * Moves the objects placed on a mission's background. Loading reads two lists: "objectslist" gives
 * the pictures, "objects" gives the places, each with an id that chooses a picture. While the
 * button is held, the object under the pointer follows it; releasing lets go. Saving rewrites the
 * places only, never the pictures.
 */
#include "Editor/cObjectsEditorMode.h"

#include "Editor/EditorOverlay.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Gfx/sprite/gfxAnimation2.h"

cObjectsEditorMode::cObjectsEditorMode() = default;

cObjectsEditorMode::~cObjectsEditorMode() = default;

void cObjectsEditorMode::clear() {
  m_objects.clear();
  m_templates.clear();
}

void cObjectsEditorMode::load(Engine::iXML* missionNode) {
  clear();
  cEditorMode::load(missionNode);
  Engine::iXML* background = findBackground();
  if (!background) return;
  m_backgroundOffset = readBackgroundOffset(background);
  if (Engine::iXML* list = editorio::child(background, "objectslist"))
    for (int i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      auto animation = std::make_unique<gfxAnimation2>(node);
      // Pictures are set playing once here, and places with the same picture share the one
      // animation.
      animation->setPlaying(true);
      m_templates.push_back(std::move(animation));
    }
  if (Engine::iXML* list = editorio::child(background, "objects"))
    for (int i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      cObjectPlace place;
      Engine::parseUIntW(place.id, node->getAttribute("id"));
      place.position = editorio::readPoint(node, "position", Engine::cVector2(0.0f, 0.0f));
      m_objects.push_back(place);
    }
}

// A background without an "objects" element is left alone and counts as saved. Otherwise the
// children are rebuilt from id and position, the two values a place holds.
bool cObjectsEditorMode::save() {
  Engine::cXML* list = editorio::writable(editorio::child(findBackground(), "objects"));
  if (!list) return true;
  list->clearChildren();
  for (const cObjectPlace& place : m_objects) {
    Engine::cXML* node = list->addChild("object");
    node->setAttribute("id", std::to_wstring(place.id));
    node->setAttribute("position", editorio::formatPoint(place.position));
  }
  return true;
}

// Ids beyond the list wrap round: with 3 pictures, id 7 uses index 1. The empty check also
// prevents a modulo by zero. The animation stays owned by the list, so the pointer must not
// outlive a load.
gfxAnimation2* cObjectsEditorMode::templateOf(const cObjectPlace& place) const {
  if (m_templates.empty()) return nullptr;
  return m_templates[place.id % m_templates.size()].get();
}

bool cObjectsEditorMode::pickObject(float x, float y) {
  for (std::size_t i = 0; i < m_objects.size(); ++i) {
    gfxAnimation2* picture = templateOf(m_objects[i]);
    // A shared picture knows nothing of the single place, so the point is made relative to the
    // object before the test.
    const Engine::cVector2 local(x - m_objects[i].position.x, y - m_objects[i].position.y);
    if (picture && picture->containsPointScaled(local, 1.0f, 0.0f)) {
      // The first match in list order wins when objects overlap.
      m_selectedObject = static_cast<int>(i);
      m_isDragging = true;
      return true;
    }
  }
  m_selectedObject = -1;
  return false;
}

void cObjectsEditorMode::update(float) {
  Engine::cVector2 p(0.0f, 0.0f);
  if (!pointerInMode(m_backgroundOffset, p)) {
    m_isDragging = false;
    m_selectedObject = -1;
    return;
  }
  // Tried only while nothing is held, so a dragged object is not swapped for one it passes over.
  // Sliding onto an object with the button already down picks it up too.
  if (m_selectedObject < 0) pickObject(p.x, p.y);
  // The upper bound matters because loading may shorten the list without resetting the selection.
  if (m_selectedObject >= 0 && m_selectedObject < static_cast<int>(m_objects.size())) {
    m_objects[static_cast<std::size_t>(m_selectedObject)].position = p;
    m_isDragging = true;
  }
}

void cObjectsEditorMode::draw() {
  const float z = zoom();
  for (const cObjectPlace& place : m_objects) {
    Engine::cVector2 s;
    if (!modeToScreen(place.position, m_backgroundOffset, s)) return;
    if (gfxAnimation2* picture = templateOf(place)) {
      picture->drawTransformed(s, 0.0f, z, 0.0f);
    } else {
      // With no pictures at all, a square centred on the place stands in; its size on screen does
      // not change with the zoom.
      const float half = kMarkerSize * 0.5f;
      editoroverlay::drawRect(Engine::cVector2(s.x - half, s.y - half), kMarkerSize, kMarkerSize,
                              kMarkerColor);
    }
  }
}

std::wstring cObjectsEditorMode::getDescription() { return L"Object places editor mode"; }
