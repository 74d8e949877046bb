/*
 * Turns a push button into a two-state check box by keeping a second set of three pictures and
 * exchanging it with the base button's set. Loading, setState and an accepted press lead to
 * showSet, then updateVisual. The logical state and the shown set are tracked apart, so
 * m_lockShown can freeze the pictures while the state still changes.
 */
#include "Widgets/cPackCheckBox.h"

#include <utility>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {
void replaceSprite(Engine::iXML* node, const char* name, gfxSprite*& slot) {
  Engine::iXML* child = nullptr;
  if (!node->getChild(name, child)) return;
  // Built before the old sprite is deleted, so the slot still holds a valid one if construction
  // throws.
  gfxSprite* sprite = new gfxSprite(child);
  delete slot;
  slot = sprite;
}
}  // namespace

cPackCheckBox::cPackCheckBox(std::int32_t id, Engine::iXML* node) : cPackButton(id, node) {
  load(node);
}

cPackCheckBox::cPackCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName)
    : cPackButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) load(child);
}

cPackCheckBox::~cPackCheckBox() {
  delete m_disabled2;
  delete m_pressed2;
  delete m_out2;
}

void cPackCheckBox::load(Engine::iXML* node) {
  Engine::iXML* button = nullptr;
  if (node && node->getChild("button", button)) {
    Engine::parseBoolW(m_state, button->getAttribute("state"));
    replaceSprite(button, "out2", m_out2);
    replaceSprite(button, "pressed2", m_pressed2);
    replaceSprite(button, "disabled2", m_disabled2);
  }
  setState(m_state);
}

void cPackCheckBox::showSet(bool state) {
  // A second swap would undo the first, so a repeat of the shown state must stop here.
  if (state == m_shownState) return;
  m_shownState = state;
  std::swap(m_out, m_out2);
  std::swap(m_pressedVisual, m_pressed2);
  std::swap(m_disabled, m_disabled2);
}

void cPackCheckBox::setState(bool state) {
  m_state = state;
  if (m_lockShown) return;
  showSet(state);
  updateVisual();
}

bool cPackCheckBox::setPressed(bool down) {
  // The base decides whether the press counts; the state flips only on its true result.
  if (!cPackButton::setPressed(down)) return false;
  m_state = !m_state;
  if (m_lockShown) return true;
  showSet(m_state);
  updateVisual();
  return true;
}
