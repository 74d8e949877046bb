// Every price a player reads is readable where it stands: the towers bar's
// prices (affordable and not), the tower panel's upgrade, repair and sell
// prices, the shop's buy button and the hero deck's slot prices. Readable is
// a contrast (as the web accessibility guidelines measure it) of at least
// 4.5 to 1 between the price's text colour and the pixels under its glyphs,
// read back from the screen: once with the text, once with the text made
// transparent; the pixels that differ are the glyphs, the second screen
// holds their ground, and its median stands for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cHeroTowerSlotAdditional.h"
#include "Battle/towers/cTowerSlot.h"
#include "Gui/widgets/guiManager.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cUpgradeButton.h"
#include "battle/BattleInPlay.h"
#include "shop/HeroDeckFixture.h"

namespace price_contrast {
namespace {

constexpr double kReadable = 4.5;
// The phase at which a glow adds its whole colour.
constexpr float kPeak = 1.5708f;

// Relative luminance of an ARGB colour (its alpha ignored).
double luminance(std::uint32_t argb) {
  auto channel = [](std::uint32_t value) {
    const double c = double(value & 0xFFu) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool differs(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)) > 24) return true;
  return false;
}

std::string hex(std::uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", unsigned(argb & 0xFFFFFFu));
  return text;
}

// Measures each price text as the current frame draws it.
class Prices {
 public:
  explicit Prices(test::GameDriver& game) : m_game(game) {}

  void check(const std::string& name, gfxFont* font) {
    if (!font) {
      ADD_FAILURE() << name << ": no price text";
      return;
    }
    const test::Screenshot with = m_game.screenshot();
    const std::uint32_t colour = *font->getColor();
    font->setColor(colour & 0x00FFFFFFu);
    const test::Screenshot without = m_game.screenshot();
    font->setColor(colour);
    std::vector<std::pair<double, std::uint32_t>> ground;
    for (std::size_t i = 0; i < with.pixels.size() && i < without.pixels.size(); ++i)
      if (differs(with.pixels[i], without.pixels[i]))
        ground.emplace_back(luminance(without.pixels[i]), without.pixels[i]);
    if (ground.empty()) {
      ADD_FAILURE() << name << ": the price is not on the screen";
      return;
    }
    const auto middle = ground.begin() + std::ptrdiff_t(ground.size() / 2);
    std::nth_element(ground.begin(), middle, ground.end());
    const double ratio = contrast(luminance(colour), middle->first);
    EXPECT_GE(ratio, kReadable) << name << ": text " << hex(colour) << " on " << hex(middle->second)
                                << " is " << ratio << ":1 (" << ground.size() << " glyph pixels)";
  }

 private:
  test::GameDriver& m_game;
};

using namespace battle_in_play;

class PricesInBattle : public BattleInPlay {};

TEST_F(PricesInBattle, BarAndPanelPricesAreReadable) {
  Prices prices(*m_game);
  cTowersBarV1* bar = game()->getTowersBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->getTowerSlotCount(), 0);
  // Affordable, then not.
  state()->setMoney(5000);
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_bar_affordable.png");
  for (int i = 0; i < bar->getTowerSlotCount(); ++i)
    prices.check("bar slot " + std::to_string(i), bar->getTowerSlot(i)->getPriceText());
  state()->setMoney(0);
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_bar_short.png");
  for (int i = 0; i < bar->getTowerSlotCount(); ++i)
    prices.check("bar slot " + std::to_string(i) + " short of money",
                 bar->getTowerSlot(i)->getPriceDisabledText());

  // The anti-tank lesson lights a slot up; its price reads through the whole
  // pulse, affordable or not (drawn without an update, which would put the
  // glow back to the lesson's state).
  for (int i = 0; i < bar->getTowerSlotCount(); ++i) {
    cTowerSlot* slot = bar->getTowerSlot(i);
    slot->setGlowEnabled(true);
    for (const int money : {5000, 0}) {
      state()->setMoney(money);
      for (const float phase : {0.0f, kPeak}) {
        slot->getPriceGlow()->m_phase = phase;
        const std::string when =
            " glowing at phase " + std::to_string(phase) + (money ? "" : " short of money");
        prices.check("bar slot " + std::to_string(i) + when,
                     money ? slot->getPriceText() : slot->getPriceDisabledText());
        if (money && phase == kPeak)
          m_game->saveScreenshot(GAME_BINARY_DIR "/prices_bar_glowing_" + std::to_string(i) +
                                 ".png");
      }
    }
    slot->setGlowEnabled(false);
  }

  // A damaged tower ready to upgrade: its panel's prices.
  state()->setMoney(5000);
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  unlockFirstTree(0);
  tower->fillExperience();
  tower->takeDamage(tower->getNode()->getHealth(0) / 2, tower->getPosition(), 0);
  clickTower(tower);
  m_game->step(3);
  cTowerInfo* panel = game()->getTowerInfo();
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_panel.png");
  prices.check("repair", panel->getRepairButton()->getPriceText());
  prices.check("sell", panel->getSellButton()->getPriceText());
  cUpgradeButton* upgrade = panel->getUpgradeButton(3, 0);
  ASSERT_NE(upgrade, nullptr);
  ASSERT_TRUE(upgrade->isVisible());
  prices.check("upgrade", upgrade->getPriceText());

  // The lessons' attention glow pulses over the upgrade and repair buttons;
  // their prices read through the whole pulse.
  panel->setUpgradeGlow(true);
  panel->setRepairGlow(true);
  cPriceButton* repair = panel->getRepairButton();
  ASSERT_TRUE(upgrade->getPriceGlow()->isEnabled() && repair->getPriceGlow()->isEnabled());
  // Half way up and at the peak of the pulse.
  for (const float phase : {0.0f, kPeak}) {
    upgrade->getPriceGlow()->m_phase = phase;
    repair->getPriceGlow()->m_phase = phase;
    const std::string when = " glowing at phase " + std::to_string(phase);
    prices.check("upgrade" + when, upgrade->getPriceText());
    prices.check("repair" + when, repair->getPriceText());
  }
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_panel_glowing.png");

  // Between waves the hero deck shows its next extra slot; its lesson
  // lights it up, and its price reads through the whole pulse.
  panel->setUpgradeGlow(false);
  panel->setRepairGlow(false);
  bar->setManagementMode(true);
  m_game->step(30);
  guiButton* extra = nullptr;
  for (guiObject* object : bar->getHeroSlots()->getManager()->getObjects())
    if (auto* slot = dynamic_cast<cHeroTowerSlotAdditional*>(object))
      if (slot->isEnabled() && !extra) extra = slot;
  ASSERT_NE(extra, nullptr);
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_bar_hero_slot.png");
  extra->setGlow(true);
  for (const float phase : {-1.5708f, 0.0f, kPeak}) {
    extra->getGlow()->m_phase = phase;
    prices.check("hero deck slot glowing at phase " + std::to_string(phase),
                 extra->getCaption(0)->getFont());
  }
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_bar_hero_slot_glowing.png");
  extra->setGlow(false);
}

class PricesInShop : public shop_test::HeroDeckFixture {};

TEST_F(PricesInShop, BuyButtonsAndSlotPricesAreReadable) {
  startGame();
  game().setStars(500);
  openShop();
  Prices prices(*m_game);
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_shop_towers.png");
  prices.check("tower buy button", towerPage().getBuyButton()->getPriceText());
  clickShopWidget("collections/tab_button");
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_shop_deck.png");
  cAdditionalSlotInHeroDeck* extra = extraButton(0);
  ASSERT_NE(extra, nullptr);
  ASSERT_NE(extra->getCaption(0), nullptr);
  prices.check("deck slot price", extra->getCaption(0)->getFont());
  // The extra-slot lesson lights the slot up; its price reads through the
  // whole pulse (drawn without an update, which would put the glow back to
  // the lesson's state).
  extra->setGlow(true);
  for (const float phase : {0.0f, kPeak}) {
    extra->getGlow()->m_phase = phase;
    prices.check("deck slot price glowing at phase " + std::to_string(phase),
                 extra->getCaption(0)->getFont());
  }
  m_game->saveScreenshot(GAME_BINARY_DIR "/prices_shop_deck_glowing.png");
  extra->setGlow(false);
}

}  // namespace
}  // namespace price_contrast
