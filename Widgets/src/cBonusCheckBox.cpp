#include "Widgets/cBonusCheckBox.h"

#include <utility>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {
void replaceSecond(Engine::iXML* button, const char* name, std::shared_ptr<gfxSprite>& slot) {
  Engine::iXML* child = nullptr;
  if (button->getChild(name, child)) slot = std::make_shared<gfxSprite>(child);
}
}  // namespace

cBonusCheckBox::cBonusCheckBox(std::int32_t id, Engine::iXML* node) : cBonusButton(id, node) {
  if (node) cBonusCheckBox::load(node);
}

cBonusCheckBox::cBonusCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName)
    : cBonusButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) cBonusCheckBox::load(child);
}

cBonusCheckBox::~cBonusCheckBox() = default;

void cBonusCheckBox::load(Engine::iXML* node) {
  Engine::iXML* button = nullptr;
  if (node && node->getChild("button", button)) {
    Engine::parseBoolW(m_checked, button->getAttribute("state"));
    replaceSecond(button, "out2", m_second.out);
    replaceSecond(button, "pressed2", m_second.pressed);
    replaceSecond(button, "disabled2", m_second.disabled);
  }
  setChecked(m_checked);
}

void cBonusCheckBox::applyState() {
  if (m_checked != m_shown) {
    m_shown = m_checked;
    // The active set lives in the toolkit's current state set; swap the
    // pictures themselves so ownership moves with them.
    StateSet& active = m_groups[static_cast<unsigned>(m_state)];
    std::swap(active.out, m_second.out);
    std::swap(active.pressed, m_second.pressed);
    std::swap(active.disabled, m_second.disabled);
    m_out = active.out.get();
    m_pressedVisual = active.pressed.get();
    m_disabled = active.disabled.get();
  }
  updateVisual();
}

void cBonusCheckBox::setChecked(bool checked) {
  m_checked = checked;
  applyState();
}

bool cBonusCheckBox::setPressed(bool down) {
  // The listeners run inside the toolkit's handling and may delete the box:
  // nothing of it is touched after a click unless it is still alive.
  const std::shared_ptr<bool> alive = m_alive;
  if (!guiButton::setPressed(down)) return false;
  if (!*alive) return true;
  m_checked = !m_checked;
  applyState();
  return true;
}
