/*
 * Builds a button that offers one extra hero slot for stars or coins. The constructor reads the
 * slot's prices from the hero's XML, picks the offer and fixes state, enabled flag and caption
 * from it. After that, update() drives the glow and purchase() passes the matching price to the
 * owner.
 */
#include "Battle/towers/cHeroTowerSlotAdditional.h"

#include <string>

#include "Battle/towers/cHeroSlots.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"

cHeroTowerSlotAdditional::cHeroTowerSlotAdditional(std::int32_t id, Engine::iXML* hero,
                                                   const char* childName, std::int32_t flagIndex)
    : guiButtonEx(id, hero, childName), m_flagIndex(flagIndex) {
  Engine::iXML* settings = nullptr;
  Engine::iXML* additional = nullptr;
  // Both getChild results are tested again for null, and flagIndex must lie in 0 to
  // getChildCount() - 1 before it is used as an index.
  if (hero && hero->getChild("slots_settings", settings) && settings &&
      settings->getChild("additional_slots", additional) && additional && flagIndex >= 0 &&
      flagIndex < additional->getChildCount()) {
    Engine::iXML* slot = nullptr;
    if (additional->getChildAt(flagIndex, slot, nullptr) && slot) {
      Engine::parseUInt(m_priceStars, slot->getAttributeUtf8("price_stars"));
      Engine::parseUInt(m_priceCoins, slot->getAttributeUtf8("price_coins"));
    }
  }
  std::int32_t group = kNotYet;
  // Only the next slot in order is for sale: with 2 extra slots bought, flagIndex 2 gets an offer
  // while 1 and 3 stay kNotYet. Coins are tested last, so they win when both prices are set, and
  // two zero prices leave kNotYet.
  if (cHeroSlots::boughtExtraSlots() == flagIndex) {
    if (m_priceStars > 0) group = kByStars;
    if (m_priceCoins > 0) group = kByCoins;
  }
  m_offer = group;
  setState(group);
  m_enabled = group != kNotYet;
  if (group != kNotYet) {
    const std::uint32_t price = group == kByStars ? m_priceStars : m_priceCoins;
    setCaptionText(std::to_wstring(price), 0);
  }
}

bool cHeroTowerSlotAdditional::lessonWaits() {
  cTutorialManager* tutorials = getTutorialManager();
  if (!tutorials) return false;
  const cTutorial* step = tutorials->findTutorial(cTutorialManager::kHeroSlots);
  return tutorials->isTutorialActive(cTutorialManager::kHeroSlots) && step && step->getStage() == 1;
}

std::int32_t cHeroTowerSlotAdditional::update(float elapsed) {
  setGlow(m_offer == kByStars && lessonWaits());
  return guiButtonEx::update(elapsed);
}

void cHeroTowerSlotAdditional::purchase(cHeroSlots* owner) {
  if (!owner) return;
  if (m_offer == kByStars)
    owner->offerSlotForStars(std::int32_t(m_priceStars), m_flagIndex);
  else if (m_offer == kByCoins)
    owner->offerSlotForCoins(std::int32_t(m_priceCoins), m_flagIndex);
}
