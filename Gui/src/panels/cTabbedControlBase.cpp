/*
 * Holds a set of pages and switches which of them is active. Drawing and updating go to the
 * union's own children first and then to every page, active or not, since each page decides what
 * to do while inactive. Pages belong to the control once added and are deleted with it.
 */
#include "Gui/panels/cTabbedControlBase.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/panels/cTabbedControlPageBase.h"

cTabbedControlBase::cTabbedControlBase(std::int32_t id, Engine::iXML* node) : guiUnion(id) {
  if (node) Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  guiUnion::load(node);
}

cTabbedControlBase::~cTabbedControlBase() {
  for (cTabbedControlPageBase* page : m_pages) delete page;
  m_pages.clear();
}

void cTabbedControlBase::draw() {
  guiUnion::draw();
  for (cTabbedControlPageBase* page : m_pages) page->draw();
}

std::int32_t cTabbedControlBase::update(float elapsed) {
  const std::int32_t result = guiUnion::update(elapsed);
  // A page's tab button may select another page while the pages update.
  const std::vector<cTabbedControlPageBase*> pages = m_pages;
  for (cTabbedControlPageBase* page : pages) page->update(elapsed);
  return result;
}

void cTabbedControlBase::addPage(cTabbedControlPageBase* page) { m_pages.push_back(page); }

void cTabbedControlBase::selectPage(const std::string& name) {
  // Read before the switch, because the signal carries the previous index; with no active page, -1
  // is sent as the largest unsigned value.
  const int before = getActivePageIndex();
  for (cTabbedControlPageBase* page : m_pages) page->setActive(page->getName() == name);
  m_activePageSignal.emit(static_cast<unsigned>(before));
}

// Unlike selectPage, this emits no signal.
void cTabbedControlBase::activatePage(cTabbedControlPageBase* page) {
  for (cTabbedControlPageBase* each : m_pages) each->setActive(each == page);
}

int cTabbedControlBase::getActivePageIndex() const {
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i]->isActive()) return static_cast<int>(i);
  }
  return -1;
}
