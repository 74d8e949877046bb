/*
 * Lets the user move a mission's bridges and set the points where each is entered and left.
 * Loading turns the children of the background's "bridges" element into records that keep their
 * XML node; saving writes the three positions back into those same nodes. One button switches
 * between dragging whole bridges and placing points, and both ways share the selected index.
 * Positions are held relative to the background and become screen positions only for drawing.
 */
#include "Editor/cBridgesEditorMode.h"

#include "Editor/EditorOverlay.h"
#include "EditorLayout.h"
#include "Engine/cXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"

cBridgesEditorMode::cBridgesEditorMode() : m_gui(std::make_unique<guiManager>()) {
  auto layout = editorlayout::open();
  editorlayout::addButton(*m_gui, layout.get(), kSwitchButton, L"move bridges/points",
                          Engine::cVector2(static_cast<float>(gfxRenderer::screenWidth() - 240),
                                           static_cast<float>(gfxRenderer::screenHeight())));
}

cBridgesEditorMode::~cBridgesEditorMode() { clearBridges(); }

void cBridgesEditorMode::clearBridges() { m_bridges.clear(); }

// Reads the bridges afresh. The nodes kept in the records belong to the mission document, so they
// are usable only while that document lives.
void cBridgesEditorMode::load(Engine::iXML* missionNode) {
  clearBridges();
  cEditorMode::load(missionNode);
  Engine::iXML* background = findBackground();
  if (!background) return;
  m_backgroundOffset = readBackgroundOffset(background);
  Engine::iXML* list = editorio::child(background, "bridges");
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    Engine::iXML* node = nullptr;
    if (!list->getChildAt(i, node, nullptr) || !node) continue;
    cEditorBridge record;
    record.index = static_cast<int>(m_bridges.size());
    record.node = node;
    record.animation = std::make_shared<gfxAnimation2>(node);
    record.position = *record.animation->getPosition();
    // Without stored points the bridge is entered 20 units left of its position and left 20 units
    // right of it: position (100,50) starts from (80,50) and (120,50).
    record.enterPos = editorio::readPoint(
        node, "enter_pos", Engine::cVector2(record.position.x - 20.0f, record.position.y));
    record.exitPos = editorio::readPoint(
        node, "exit_pos", Engine::cVector2(record.position.x + 20.0f, record.position.y));
    m_bridges.push_back(std::move(record));
  }
}

// Updates attributes in place rather than rebuilding the list, so whatever else a bridge node
// holds stays as it was.
bool cBridgesEditorMode::save() {
  for (const cEditorBridge& record : m_bridges) {
    Engine::cXML* node = editorio::writable(record.node);
    if (!node) continue;
    node->setAttribute("exit_pos", editorio::formatPoint(record.exitPos));
    node->setAttribute("enter_pos", editorio::formatPoint(record.enterPos));
    node->setAttribute("position", editorio::formatPoint(record.position));
  }
  return true;
}

// With nothing selected, the first bridge under the point is taken. With a selection, only that
// bridge is tested, and a miss clears it without trying the others; update() reads this miss as a
// press meant to place a point.
bool cBridgesEditorMode::pickBridge(float x, float y) {
  const Engine::cVector2 p(x, y);
  // A selection kept across a load may point past the bridges now held.
  if (m_selectedBridge >= static_cast<int>(m_bridges.size())) m_selectedBridge = -1;
  if (m_selectedBridge < 0) {
    for (std::size_t i = 0; i < m_bridges.size(); ++i)
      if (m_bridges[i].animation->containsPointScaled(p, 1.0f, 0.0f)) {
        m_selectedBridge = static_cast<int>(i);
        m_isDragging = true;
        return true;
      }
  } else if (m_bridges[static_cast<std::size_t>(m_selectedBridge)].animation->containsPointScaled(
                 p, 1.0f, 0.0f)) {
    m_isDragging = true;
    return true;
  }
  m_selectedBridge = -1;
  return false;
}

void cBridgesEditorMode::update(float dt) {
  Engine::cVector2 p(0.0f, 0.0f);
  const bool down = pointerInMode(m_backgroundOffset, p);
  const bool toggled = hasPointerButtonToggled(0);
  if (m_gui->update(dt, nullptr) == kSwitchButton) {
    m_moveMode = !m_moveMode;
    // The click on the button ends the frame here, so it does not also move a bridge or place a
    // point.
    return;
  }
  if (m_selectedBridge >= static_cast<int>(m_bridges.size())) m_selectedBridge = -1;
  if (m_moveMode) {
    if (!down) {
      m_isDragging = false;
      m_selectedBridge = -1;
      return;
    }
    // Picking stops once a bridge is held, so a drag across another bridge does not change hands.
    // Releasing the button drops the selection.
    if (m_selectedBridge < 0) pickBridge(p.x, p.y);
    if (m_selectedBridge >= 0) {
      cEditorBridge& bridge = m_bridges[static_cast<std::size_t>(m_selectedBridge)];
      bridge.position = p;
      // The animation has its own position, which the hit test relies on, so it must follow the
      // record.
      bridge.animation->setPosition(p);
      m_isDragging = true;
    }
    return;
  }
  // Points are placed once per press, not on each frame the button is held.
  if (!down || !toggled) return;
  const int previous = m_selectedBridge;
  pickBridge(p.x, p.y);
  // A bridge was selected and the press missed it, so the press sets a point. Press on a bridge,
  // then at (60,100), then at (140,100): the first miss becomes the enter point and keeps the
  // selection, the second becomes the exit point and ends it.
  if (previous >= 0 && m_selectedBridge < 0) {
    m_selectedBridge = previous;
    cEditorBridge& bridge = m_bridges[static_cast<std::size_t>(previous)];
    if (m_exitNext) {
      bridge.exitPos = p;
      m_selectedBridge = -1;
      m_exitNext = false;
    } else {
      bridge.enterPos = p;
      m_exitNext = true;
    }
  }
}

void cBridgesEditorMode::draw() {
  m_gui->draw();
  const float z = zoom();
  for (std::size_t i = 0; i < m_bridges.size(); ++i) {
    const cEditorBridge& bridge = m_bridges[i];
    Engine::cVector2 s;
    if (!modeToScreen(bridge.position, m_backgroundOffset, s)) return;
    bridge.animation->drawTransformed(s, 0.0f, z, z);
    const std::uint32_t color =
        static_cast<int>(i) == m_selectedBridge ? kSelectedColor : kOtherColor;
    for (const Engine::cVector2& point : {bridge.enterPos, bridge.exitPos})
      if (modeToScreen(point, m_backgroundOffset, s))
        editoroverlay::drawCircle(s, kPointRadius * z, color);
  }
}

std::wstring cBridgesEditorMode::getDescription() { return L"bridges editor mode"; }
