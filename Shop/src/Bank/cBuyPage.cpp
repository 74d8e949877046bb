/*
 * Fills the bank slider with real-money packs: while the layout loads, a "btn_buy" element that
 * the base factory declines becomes a pack, placed in the slider and returned as the page's
 * object.
 */
#include "Shop/Bank/cBuyPage.h"

#include "Gui/union/cConfigurableGuiUnion.h"
#include "Shop/Bank/cBuyWithRealMoney.h"

cBuyPage::cBuyPage(std::int32_t id, Engine::iXML* node) : cBankSliderPage(id) {
  loadWithSlider(node, "buy_slider", nullptr, true);
}

guiObject* cBuyPage::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* object = guiUnion::createObject(node, typeName)) return object;
  if (typeName != "btn_buy" || !m_slider) return nullptr;
  cConfigurableGuiUnion* pack = createRealMoneyPack(getNextChildId(), node);
  m_slider->addItem(pack);
  return pack;
}
