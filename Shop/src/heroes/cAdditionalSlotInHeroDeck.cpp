/*
 * A button in the hero deck that sells one extra slot for stars or coins. The constructor compares
 * the slot's index with the stored count of bought slots to decide whether it is on sale, and in
 * which currency. A release leads through onRelease() and buy() to the payment method for that
 * currency, and both payments end in completePurchase(), which unlocks the slot, tells the deck
 * and saves the game. The deck must be registered as listener data, since the purchase changes it.
 */
#include "Shop/cAdditionalSlotInHeroDeck.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cHeroDeck.h"
#include "Shop/cShopExtendedView.h"
#include "heroes/HeroRowLayout.h"

namespace {
constexpr int kSlotsLesson = cTutorialManager::kHeroSlots;
}  // namespace

cAdditionalSlotInHeroDeck::cAdditionalSlotInHeroDeck(std::int32_t id, Engine::iXML* element,
                                                     const char* childName, int slotIndex)
    : guiButtonEx(id, element, childName), m_slotIndex(slotIndex) {
  Engine::iXML* button = nullptr;
  Engine::iXML* tag = nullptr;
  if (element && childName && element->getChild(childName, button) && button &&
      button->getChild("price_tag", tag) && tag)
    m_priceTag = std::make_unique<gfxSprite>(tag);
  if (Engine::iXML* settings = heroes::childOf(element, "slots_settings")) {
    const int bought = getBoughtSlotsCount();
    if (Engine::iXML* slots = heroes::childOf(settings, "additional_slots")) {
      Engine::iXML* slot = nullptr;
      if (m_slotIndex >= 0 && slots->getChildAt(m_slotIndex, slot, nullptr) && slot) {
        Engine::parseUIntW(m_priceStars, slot->getAttribute("price_stars"));
        Engine::parseUIntW(m_priceCoins, slot->getAttribute("price_coins"));
      }
      // A slot past the flag list cannot be bought: it is not offered.
      if (bought == m_slotIndex && cGameState::isAdditionalHeroSlotIndex(m_slotIndex)) {
        if (m_priceStars > 0) setSaleState(kStateStars);
        // Runs after the stars test, so a slot with both prices is sold for coins, provided that
        // the layout has that state.
        if (m_priceCoins > 0) setSaleState(kStateCoins);
      } else {
        setSaleState(kStateLocked);
        m_enabled = false;
      }
    }
  }
  if (m_saleState != kStateLocked) {
    // Read after the state is settled, so the caption shows the price in the currency that buy()
    // will charge.
    const unsigned price = m_saleState == kStateStars ? m_priceStars : m_priceCoins;
    setCaptionText(std::to_wstring(price), 0);
  }
}

cAdditionalSlotInHeroDeck::~cAdditionalSlotInHeroDeck() = default;

void cAdditionalSlotInHeroDeck::setSaleState(std::int32_t state) {
  setState(state);
  // A layout without that state set keeps the look and the sale it had.
  if (getState() == state) m_saleState = state;
}

void cAdditionalSlotInHeroDeck::refreshResources() {
  guiButtonEx::refreshResources();
  if (m_priceTag) m_priceTag->reload();
}

void cAdditionalSlotInHeroDeck::drawCaptions(const Engine::cVector2& anchored) {
  // Drawn before the captions so that the price text lies on top of the tag.
  if (m_priceTag && m_saleState != kStateLocked)
    m_priceTag->drawAt(anchored + *m_priceTag->getPosition());
  guiButtonEx::drawCaptions(anchored);
}

int cAdditionalSlotInHeroDeck::getBoughtSlotsCount() {
  return heroes::countBoughtFlags(heroes::storedSlotFlags());
}

std::int32_t cAdditionalSlotInHeroDeck::update(float elapsed) {
  cTutorialManager* tutorials = getTutorialManager();
  cTutorial* step = tutorials ? tutorials->findTutorial(kSlotsLesson) : nullptr;
  // Set on each update because the tutorial's stage can change while the button is on screen.
  setGlow(m_saleState == kStateStars && step && step->getStage() == 1);
  return guiButtonEx::update(elapsed);
}

void cAdditionalSlotInHeroDeck::onRelease(guiObject* button) {
  // The data is looked up by the same action and handler under which cHeroDeck::addSlots()
  // registered the deck; the cast holds only while both places agree on the type.
  auto* deck = reinterpret_cast<cHeroDeck*>(button->getData(kActionRelease, onRelease));
  if (auto* slot = dynamic_cast<cAdditionalSlotInHeroDeck*>(button)) slot->buy(deck);
}

void cAdditionalSlotInHeroDeck::buy(cHeroDeck* deck) {
  if (!deck) return;
  if (m_saleState == kStateStars)
    buyWithStars(deck);
  else if (m_saleState == kStateCoins)
    buyWithCoins(deck);
}

// Reads the stored flags again, as the state chosen in the constructor may be out of date by the
// time of the click. m_spent blocks a second sale while this button waits to be replaced.
bool cAdditionalSlotInHeroDeck::canBuy() const {
  return !m_spent && getBoughtSlotsCount() == m_slotIndex &&
         cGameState::isAdditionalHeroSlotIndex(m_slotIndex);
}

void cAdditionalSlotInHeroDeck::buyWithStars(cHeroDeck* deck) {
  cGameState* game = cGameState::getInstance();
  if (!game || !deck || !canBuy()) return;
  // Comes after canBuy(), so nothing is charged for a slot that can't be unlocked. A failed
  // payment shows the notice and leaves the slot and deck as they were.
  if (!currency::spend(ePlayerCurrency::kStars, m_priceStars)) {
    showNotEnoughStars(true);
    return;
  }
  completePurchase(deck, true);
}

void cAdditionalSlotInHeroDeck::buyWithCoins(cHeroDeck* deck) {
  cGameState* game = cGameState::getInstance();
  if (!game || !deck || !canBuy()) return;
  if (!currency::spend(ePlayerCurrency::kCoins, m_priceCoins)) {
    showNotEnoughCoins(true);
    return;
  }
  completePurchase(deck, false);
}

void cAdditionalSlotInHeroDeck::completePurchase(cHeroDeck* deck, bool lesson) {
  // This button sells its slot once; the deck replaces it at its next update.
  m_spent = true;
  m_enabled = false;
  if (cGameState* game = cGameState::getInstance())
    game->unlockAdditionalHeroSlot(m_slotIndex, int(deck->getSlotsTotal()));
  deck->addUsableSlot();
  deck->setNeedsRefresh(true);
  deck->setSelectionCleared(false);
  // The price is paid: the slot goes to the profile before anything shows it
  // as bought, so a game killed now keeps both.
  if (cGameState* game = cGameState::getInstance()) game->saveGame();
  // Only the purchase with stars passes true here, matching the glow in update(), which is also
  // limited to the stars state.
  if (!lesson) return;
  if (cTutorialManager* tutorials = getTutorialManager()) {
    cTutorial* step = tutorials->findTutorial(kSlotsLesson);
    if (step && step->getStage() != 2) step->setStage(2);
    tutorials->markTutorialShown(kSlotsLesson);
  }
}
