// The deck's extra slots for sale, played through the shop: the flag list a
// fresh profile gets, the priced and locked buttons, a refused purchase, a
// purchase that pays exactly once, coin prices, and what a restart keeps.
#include <fstream>
#include <iterator>

#include "Gui/widgets/guiText.h"
#include "TestSupport.h"
#include "HeroDeckFixture.h"

namespace shop_test {
namespace {

class HeroDeckSlots : public HeroDeckFixture {
 protected:
  std::string caption(cAdditionalSlotInHeroDeck* button) {
    guiText* text = button ? button->getCaption(0) : nullptr;
    if (!text) return "<none>";
    const std::wstring shown = text->getText();
    return std::string(shown.begin(), shown.end());
  }
  std::string flags() { return game().getStringValue("hero_towers_additional", "<none>"); }
  Engine::cVector2 middleOfExtra(int k) {
    return deck().getItemCenter(int(deck().getSlotsInUse()) + k);
  }
};

TEST_F(HeroDeckSlots, FreshProfileStoresFourUnboughtFlagsAndShowsThePricedAndLockedButtons) {
  startGame();
  openCollections();
  EXPECT_EQ(flags(), "0 0 0 0 ");
  ASSERT_EQ(deck().getSlotsTotal(), 6u);
  ASSERT_EQ(deck().getSlotsInUse(), 2u);
  ASSERT_EQ(deck().getList()->getItemCount(), 6);
  for (int k = 0; k < 4; ++k) {
    cAdditionalSlotInHeroDeck* button = extraButton(k);
    ASSERT_NE(button, nullptr) << k;
    EXPECT_EQ(button->getSlotIndex(), k);
    if (k == 0) {
      EXPECT_EQ(button->getSaleState(), cAdditionalSlotInHeroDeck::kStateStars);
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(caption(button), "50");
    } else {
      EXPECT_EQ(button->getSaleState(), cAdditionalSlotInHeroDeck::kStateLocked) << k;
      EXPECT_FALSE(button->isEnabled()) << k;
    }
  }
}

TEST_F(HeroDeckSlots, StarsPurchasePaysOnceAndSurvivesARestart) {
  startGame();
  game().setStars(40);
  openCollections();
  clickAt(middleOfExtra(0));
  EXPECT_EQ(game().getStars(), 40);
  EXPECT_EQ(flags(), "0 0 0 0 ");
  EXPECT_TRUE(view().getPendingSwitch().isArmed()) << "the stars counter points at the balance";
  EXPECT_EQ(deck().getSlotsInUse(), 2u);

  m_game->step(60);
  game().setStars(60);
  m_game->step(1);
  cAdditionalSlotInHeroDeck* first = extraButton(0);
  ASSERT_NE(first, nullptr);
  first->buy(&deck());
  first->buy(&deck());  // a second release before the row rebuilds
  EXPECT_EQ(game().getStars(), 10);
  EXPECT_EQ(flags(), "1 0 0 0 ");
  EXPECT_EQ(deck().getSlotsInUse(), 3u);
  m_game->step(2);
  EXPECT_EQ(deck().getList()->getItemCount(), 6) << "three slots, three buttons";
  ASSERT_NE(extraButton(0), nullptr);
  EXPECT_EQ(extraButton(0)->getSlotIndex(), 1);
  EXPECT_EQ(extraButton(0)->getSaleState(), cAdditionalSlotInHeroDeck::kStateStars);
  EXPECT_EQ(caption(extraButton(0)), "120");
  EXPECT_EQ(game().getSlotHeroTower(3)->m_type, -1) << "the bought slot is usable and empty";

  // The game is killed here: the profile on disk is what the purchase left.
  const auto saved = m_game->userFiles();
  m_game.reset();
  startGame(saved);
  EXPECT_EQ(game().getStars(), 10);
  EXPECT_EQ(flags(), "1 0 0 0 ");
  openCollections();
  EXPECT_EQ(deck().getSlotsInUse(), 3u);
}

TEST_F(HeroDeckSlots, CoinPricedSlotIsBoughtWithCoinsEvenWithoutABank) {
  startGame();
  game().setStringValue("hero_towers_additional", "1 1 0 0 ");
  game().setCoins(250);
  openCollections();
  cAdditionalSlotInHeroDeck* next = extraButton(0);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->getSaleState(), cAdditionalSlotInHeroDeck::kStateCoins);
  EXPECT_EQ(caption(next), "300");
  clickAt(middleOfExtra(0));
  EXPECT_EQ(game().getCoins(), 250);
  EXPECT_EQ(flags(), "1 1 0 0 ");
  game().setCoins(500);
  m_game->step(60);
  clickAt(middleOfExtra(0));
  EXPECT_EQ(game().getCoins(), 200);
  EXPECT_EQ(flags(), "1 1 1 0 ");
  m_game->step(2);
  EXPECT_EQ(deck().getSlotsInUse(), 5u);
}

TEST_F(HeroDeckSlots, DamagedFlagListsReadSafely) {
  struct Case {
    const char* stored;
    unsigned usable;
    const char* afterBuy;
  };
  // Foreign characters read as unbought; a short list is padded when the
  // next slot is bought.
  const Case cases[] = {{"1", 3, "1 1 "}, {"1 x 0 0 ", 3, "1 1 0 0 "}, {"", 2, "1 0 0 0 "}};
  for (const Case& c : cases) {
    startGame();
    game().setStringValue("hero_towers_additional", c.stored);
    game().setStars(1000);
    game().setCoins(1000);
    openCollections();
    EXPECT_EQ(deck().getSlotsInUse(), c.usable) << c.stored;
    cAdditionalSlotInHeroDeck* next = extraButton(0);
    ASSERT_NE(next, nullptr) << c.stored;
    next->buy(&deck());
    EXPECT_EQ(flags(), c.afterBuy) << c.stored;
    m_game.reset();
  }
}

// A deck layout whose total of slots reads negative (a huge number): the
// deck offers no slot to buy, in one line, where it once made a button per
// number and never came back.
TEST_F(HeroDeckSlots, ANegativeSlotTotalOffersNoSlotToBuy) {
  const std::string layout = "shop_extended/shop_extended_view.xml";
  std::ifstream in(test::sourceDir() + "/data/" + layout, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 0; (at = text.find("slots_total=\"6\"", at)) != std::string::npos;)
    text.replace(at, 15, "slots_total=\"-6\"");
  ASSERT_NE(text.find("slots_total=\"-6\""), std::string::npos);
  startGame({}, {{layout, text}});
  openCollections();
  EXPECT_EQ(deck().getSlotsTotal(), 0u);
  EXPECT_EQ(extraButton(0), nullptr);
  int lines = 0;
  for (const std::string& line : m_game->log())
    lines += line.find("slots_total") != std::string::npos && line.find(layout) != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace shop_test
