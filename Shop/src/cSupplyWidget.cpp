/*
 * One card of the supplies column, which shows a supply's icon, price and stock and sells it for
 * coins. update refreshes the children each frame and passes a press on buy to the buy method.
 * That method takes the coins first, then adds one supply or unlocks a locked one. A card whose
 * type names no supply runs only the base update and sells nothing.
 */
#include "Shop/cSupplyWidget.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Events/EventRewards.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "Progress/Currencies.h"
#include "Progress/Supplies.h"
#include "Progress/cGameState.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTutorialManager.h"
#include "Shop/Roulette/RouletteAccess.h"
#include "Shop/cShopExtendedView.h"

namespace {

constexpr int kFirstChest = 6;

cTutorial* supplyTutorialStep() {
  cGameState* game = cGameState::getInstance();
  cTutorialManager* tutorials = game ? game->getTutorialManager() : nullptr;
  return tutorials ? tutorials->findTutorial(cSupplyWidget::kTutorialType) : nullptr;
}

}  // namespace

cSupplyWidget::cSupplyWidget(std::int32_t id, Engine::iXML* node) : guiUnion(id) {
  if (!node) return;
  load(node);
  std::string name;
  Engine::parseStringW(name, node->getAttribute("type"));
  m_supplyType = getSupplyTypeByName(name);
  if (!isKnownType())
    Engine::debugPrint("(WW) cSupplyWidget: type '%s' names no supply; the widget sells nothing",
                       name.c_str());
  Engine::parseStringW(m_unlockEffect, node->getAttribute("on_unlock_explosion"));
  DXColor color(0, 0, 0, 0), addColor(0, 0, 0, 0);
  m_color = Engine::parseColorW(color, node->getAttribute("color")).toD3DColor();
  m_addColor = Engine::parseColorW(addColor, node->getAttribute("add_color")).toD3DColor();
}

// A locked supply gives 0, so 0 is also what buy spends when it unlocks one. A missing price gives
// 0 too.
int cSupplyWidget::getCurrentPrice() const {
  cSuppliesControl* supplies = cSuppliesControl::getInstance();
  if (!isKnownType() || !supplies || !supplies->isSupplyUnlocked(m_supplyType)) return 0;
  const std::uint32_t* price = supplies->getPrice(m_supplyType);
  // The stored price is unsigned: 4294967295 turns into -1 here, and buy refuses negative prices.
  return price ? int(*price) : 0;
}

std::int32_t cSupplyWidget::update(float elapsed) {
  const std::int32_t clicked = guiUnion::update(elapsed);
  if (!isKnownType()) return clicked;
  cSuppliesControl* supplies = cSuppliesControl::getInstance();
  const bool unlocked = supplies && supplies->isSupplyUnlocked(m_supplyType);
  cTutorial* step = supplyTutorialStep();
  const bool buyClicked = clicked != 0 && getChildName(clicked) == "buy";

  // Only the card of supply type 0 takes part in this tutorial step. Once visible and unlocked it
  // raises the stage to 2, and at exactly that stage its button glows and its back turns green. In
  // any other state both return to normal.
  if (m_supplyType == 0) {
    if (isVisible() && unlocked && step && step->getStage() < 2) step->setStage(2);
    const bool highlight = isVisible() && unlocked && step && step->getStage() == 2;
    if (auto* buyButton = dynamic_cast<guiButton*>(getChild("buy"))) buyButton->setGlow(highlight);
    if (guiObject* back = getChild("supply_back")) back->setColor(highlight ? 0xFF00FF00u : 0xFFFFFFFFu);
  }
  // Any known card's buy button ends the step, and it does so before the purchase is tried, so a
  // player short of coins also moves on.
  if (step && buyClicked) step->setStage(3);

  setChildVisible("supply_icon", unlocked);
  setChildVisible("gray_supply_icon", !unlocked);
  // While the supply is locked the price text is left as it was, but the number below is emptied.
  if (unlocked)
    if (auto* price = dynamic_cast<guiText*>(getChild("price_text")))
      price->setText(std::to_wstring(getCurrentPrice()));
  if (auto* number = dynamic_cast<guiText*>(getChild("number_text")))
    number->setText(unlocked ? std::to_wstring(getSupplyCount(m_supplyType)) : std::wstring());

  // Runs after the texts are set, so the new stock and price show on the next frame.
  if (buyClicked) buy();
  return clicked;
}

void cSupplyWidget::buy() {
  cGameState* game = cGameState::getInstance();
  cSuppliesControl* supplies = cSuppliesControl::getInstance();
  if (!isKnownType() || !game || !supplies) return;
  const bool unlocked = supplies->isSupplyUnlocked(m_supplyType);
  const int price = getCurrentPrice();
  if (price < 0) return;  // a negative price would pay the player
  // Nothing is given before the coins are taken. A refusal makes the shop's coin balance glow and
  // leaves the supply untouched.
  if (!currency::spend(ePlayerCurrency::kCoins, price)) {
    showNotEnoughCoins(true);
    return;
  }
  const std::string missions = std::to_string(game->getIntValue("finish_missions_count", 0));
  if (unlocked) {
    addSupplyCount(m_supplyType, 1);
    if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
      const std::string place = currentEventPlace();
      reports->reportEvent("buy_supply", "supply", getSupplyName(m_supplyType), "mission_count",
                           missions.c_str(), "whereis", place.c_str(), nullptr);
    }
  } else {
    // This branch only unlocks: it adds no supply itself and sends no buy_supply event. The effect
    // plays at the button's origin plus its position.
    unlockSupply(m_supplyType);
    if (guiObject* buyButton = getChild("buy")) {
      const Engine::cVector2 at = buyButton->getOrigin() + buyButton->getPosition();
      if (cExplodingManager* effects = cExplodingManager::getInstance())
        effects->spawnEffect(m_unlockEffect.c_str(), &at, false);
    }
  }
  // Saved before the roulette opens, so the purchase is kept however the roulette ends.
  game->saveGame();
  // Type 5 stops at the save, while type 6 goes on to the roulette under its supply name. A
  // purchase that only unlocked the supply gets here as well.
  if (m_supplyType >= kFirstChest) openRoulette(getSupplyName(m_supplyType));
}
