/*
 * Fills a slider with currency exchange offers and real-money packs while its layout loads.
 * createObject lets the base factory try first, then builds the item itself, adds it to the slider
 * and returns it as the page's object.
 */
#include "Shop/Bank/cConvertionPage.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Shop/Bank/cBuyWithRealMoney.h"
#include "Shop/Bank/cConversionUnion.h"

namespace {

// The type picks the converter and whether the offer follows the battle: lives and money do, stars
// bought with coins stay visible outside it. An unknown type gives null, and no item is made.
cConversionUnion* createOffer(std::int32_t id, Engine::iXML* node) {
  std::string type;
  Engine::parseStringW(type, node->getAttribute("type"));
  if (type == "stars_to_lives") return new cConversionUnion(id, node, new cStarsToLives(), true);
  if (type == "coins_to_stars") return new cConversionUnion(id, node, new cCoinsToStars(), false);
  if (type == "stars_to_money") return new cConversionUnion(id, node, new cStarsToMoney(), true);
  return nullptr;
}

}  // namespace

cConvertionPage::cConvertionPage(std::int32_t id, Engine::iXML* node) : cBankSliderPage(id) {
  loadWithSlider(node, "convertion_slider", nullptr, true);
}

guiObject* cConvertionPage::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* object = guiUnion::createObject(node, typeName)) return object;
  if (!m_slider) return nullptr;
  guiObject* item = nullptr;
  if (typeName == "conversion") {
    cConversionUnion* offer = createOffer(getNextChildId(), node);
    // Paying nothing (or a negative amount) must never raise a balance.
    if (offer && offer->getFrom() <= 0) {
      Engine::debugPrint("(WW) cConvertionPage: a conversion offer needs a positive \"from\"");
      // Dropped before the slider sees it, so no list is left with a dead pointer.
      delete offer;
      offer = nullptr;
    }
    item = offer;
  } else if (typeName == "btn_buy") {
    item = createRealMoneyPack(getNextChildId(), node);
  }
  // Null here means an unknown element or a refused offer.
  if (item) m_slider->addItem(item);
  return item;
}
