/*
 * Shows an exchange offer and runs it on a click. The layout sets the type and its button the
 * amount to pay; the converter passed in does the exchange, while the type here just decides the
 * figure on the button.
 */
#include "Shop/Bank/cConversionUnion.h"

#include "Battle/CurrencyConversion.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiButtonEx.h"

namespace {

bool hidesBattleOffers(int state) { return state == 3 || state == 5 || state == 6; }

}  // namespace

cConversionUnion::cConversionUnion(std::int32_t id, Engine::iXML* node, cConverter* converter,
                                   bool battleOnly)
    : guiUnion(id), m_converter(converter), m_battleOnly(battleOnly) {
  // Read before load, because createObject runs during loading and compares m_type to work out the
  // caption.
  if (node) Engine::parseStringW(m_type, node->getAttribute("type"));
  load(node);
}

cConversionUnion::~cConversionUnion() = default;

guiObject* cConversionUnion::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* object = guiUnion::createObject(node, typeName)) return object;
  if (typeName != "convertion_button") return nullptr;
  Engine::parseIntW(m_from, node->getAttribute("from"));
  auto* button = new guiButtonEx(getNextChildId(), node);
  // Stays 0 for a type not listed below, such as "stars_to_lives", so the second caption then
  // reads 0.
  int gives = 0;
  if (m_type == "stars_to_money")
    gives = convertCurrency(kCurrencyStars, kCurrencyMoney, m_from);
  else if (m_type == "coins_to_stars")
    gives = convertCurrency(kCurrencyCoins, kCurrencyStars, m_from);
  button->setCaptionText(std::to_wstring(m_from), 0);
  button->setCaptionText(std::to_wstring(gives), 1);
  return button;
}

std::int32_t cConversionUnion::update(float elapsed) {
  const std::int32_t clicked = guiUnion::update(elapsed);
  // The converter's result is not looked at: a refused exchange still reports the click.
  if (clicked != 0 && m_converter) m_converter->convert(m_from);
  if (m_battleOnly) followBattle();
  return clicked != 0 ? m_id : 0;
}

void cConversionUnion::followBattle() {
  int state = 0;
  // With no running battle state, or in state 3, 5 or 6, the offer is hidden.
  const bool shown = getRunningBattleState(state) && !hidesBattleOffers(state);
  if (shown != m_visible) show(shown);
}
