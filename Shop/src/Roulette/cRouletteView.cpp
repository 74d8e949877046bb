/*
 * Puts the roulette wheel into a dialog. One layout document describes both: load gives
 * "roulette_back" to the dialog and "roulette" to the wheel. openRoulette opens the view and then
 * picks the chest, and update drives the wheel while the view is visible and enabled.
 */
#include "Shop/Roulette/cRouletteView.h"

#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Menus/LayoutTags.h"
#include "Shop/Roulette/RouletteAccess.h"
#include "Shop/Roulette/cRoulette.h"
#include "Widgets/XmlDocument.h"

cRouletteView::cRouletteView() {
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    m_xml.adopt(resources->getXML(kLayout));
  // Made before load, which passes the wheel's element on to it.
  m_roulette = new cRoulette();
  load(m_xml.get());
}

cRouletteView::~cRouletteView() { delete m_roulette; }

void cRouletteView::load(Engine::iXML* node) {
  Engine::iXML* back = nullptr;
  if (!node || !node->getChild("roulette_back", back)) return;
  cTemplateDialog::load(back);
  tagUnionChildren(*this, kLayout);
  Engine::iXML* wheel = nullptr;
  if (node->getChild("roulette", wheel)) m_roulette->load(wheel);
}

void cRouletteView::selectChest(const std::string& chestName) {
  m_roulette->selectChest(chestName);
}

void cRouletteView::draw() {
  cTemplateDialog::draw();
  if (m_visible) m_roulette->draw();
}

std::int32_t cRouletteView::update(float elapsed) {
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  // A hidden or disabled view does not step the wheel, so a running spin waits.
  if (!m_visible || !m_enabled) return 0;
  if (clicked != 0 && clicked == getChildId("close")) {
    // settle has to come before reset: it pays the prizes of a spin whose chest is already spent,
    // while reset would delete them unpaid.
    m_roulette->settle();
    m_roulette->reset();
    close();
    return m_id;
  }
  m_roulette->update(elapsed);
  return clicked != 0 ? m_id : 0;
}

void openRoulette(const std::string& chestName) {
  cRouletteView* view = cRouletteView::getInstance();
  if (!view) return;
  view->open();
  view->selectChest(chestName);
}
