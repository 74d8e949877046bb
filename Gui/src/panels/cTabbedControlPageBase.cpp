#include "Gui/panels/cTabbedControlPageBase.h"

#include "Gui/panels/cTabbedControlBase.h"
#include "Gui/union/guiWidgetTypes.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"

namespace {
constexpr const char* kTabButton = "tab_button";
}

cTabbedControlPageBase::cTabbedControlPageBase(std::int32_t id, cTabbedControlBase* control,
                                               const std::string& name)
    : guiUnion(id), m_name(name), m_control(control), m_tabManager(new guiManager()) {}

cTabbedControlPageBase::~cTabbedControlPageBase() { delete m_tabManager; }

void cTabbedControlPageBase::load(Engine::iXML* node) {
  guiUnion::load(node);
  m_tabId = checkChild(kTabButton);
  checkChildType(node, kTabButton, kWidgetButtonEx);
  // The tab button keeps its id and name in m_childNames but lives in the
  // tab manager from now on.
  if (m_tabId == 0) return;
  if (guiObject* tab = m_childManager->removeObject(m_tabId)) m_tabManager->addObject(tab);
}

void cTabbedControlPageBase::onLoaded() {
  addChildActionListener(kTabButton, kActionRelease, &cTabbedControlPageBase::onTabButtonRelease,
                         reinterpret_cast<guiListenerData>(this));
}

void cTabbedControlPageBase::onTabButtonRelease(guiObject* sender) {
  if (!sender) return;
  auto* page = reinterpret_cast<cTabbedControlPageBase*>(
      sender->getData(kActionRelease, &cTabbedControlPageBase::onTabButtonRelease));
  if (page && page->m_control) page->m_control->activatePage(page);
}

void cTabbedControlPageBase::select() {
  if (m_control) m_control->activatePage(this);
}

void cTabbedControlPageBase::setActive(bool active) {
  for (const auto& [id, name] : m_childNames) m_childManager->setVisible(id, active);
  m_active = active;
  // A page behind another is not drawn, so it missed any change of the
  // screen's size meanwhile (the shop after a mission is laid out on the
  // battle's wider screen): shown, it takes its place on this screen before
  // anything asks where its children stand.
  if (active) followScreen();
  if (guiObject* tab = m_tabManager->getObject(m_tabId)) {
    m_tabManager->setVisible(m_tabId, true);
    if (auto* button = dynamic_cast<guiButton*>(tab)) button->setState(active ? 1 : 0);
  }
}

void cTabbedControlPageBase::setEnabled(bool enabled) {
  m_enabled = enabled;
  for (const auto& [id, name] : m_childNames) m_childManager->setEnabled(id, enabled);
  m_tabManager->setEnabled(m_tabId, true);
}

void cTabbedControlPageBase::draw() {
  if (m_active) guiUnion::draw();
  if (guiObject* tab = m_tabManager->getObject(m_tabId)) tab->draw();
}

std::int32_t cTabbedControlPageBase::update(float elapsed) {
  std::int32_t result = 0;
  if (m_active) result = guiUnion::update(elapsed);
  if (result == 0) result = m_tabManager->update(elapsed, nullptr);
  return result;
}
