// Spending stars on tower levels: a new profile's levels, buying with exactly
// the price, buying a level out, refused buys, the stars hint that leads to
// the bank, saving and loading, and a long seeded run of buys.
#include <random>

#include "Events/Notifications/cNotification.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cTowersHierarchy.h"
#include "Shop/ShopBankLink.h"
#include "ShopFixture.h"
#include "Widgets/cAnimatedText.h"

namespace shop_test {
namespace {

// World index 0 is world number 1; its first tower type's root costs 120
// stars from sub-level 1, its branches 400 from sub-level 0.
constexpr int kRootPrice = 120;

class ShopBuying : public ShopFixture {
 protected:
  void TearDown() override { setShopBankLink(ShopBankLink()); }
  std::string pair(const char* name, const char* key) {
    const test::ReportedEvent* report = lastReport(name);
    if (!report) return "<none>";
    for (const auto& [k, v] : report->pairs)
      if (k == key) return v;
    return "<no pair>";
  }
  cAnimatedText* starsCounter() {
    return dynamic_cast<cAnimatedText*>(view().getChild("info_stars"));
  }
  bool starsGlow() { return starsCounter()->getGlow()->isEnabled(); }
  // Every stored level value of world index 0, by key.
  std::map<std::string, int> storedLevels() {
    std::map<std::string, int> levels;
    for (int type = 0; type < 4; ++type)
      for (int index = 0; index < 3; ++index)
        levels[formatGameStateKey3(1, getWorldNumber(0), type, index)] = levelValue(0, type, index);
    return levels;
  }
};

TEST_F(ShopBuying, ANewProfileHasItsRootsOpenAndBuyingWithExactlyThePriceLeavesNoStars) {
  startGame();
  game().setStars(kRootPrice);
  openShop();
  cPageTowerSub& machineGuns = subPage(0);
  ASSERT_EQ(machineGuns.getButtonCount(), 3);
  EXPECT_EQ(machineGuns.getButton(0)->getNode()->getMaxSublevel(), 1);
  EXPECT_EQ(machineGuns.getButton(1)->getNode()->getMaxSublevel(), -1);
  EXPECT_EQ(machineGuns.getButton(2)->getNode()->getMaxSublevel(), -1);
  EXPECT_EQ(towerPage().getBuyButton()->getPrice(), kRootPrice);
  const std::size_t effectsBefore = getExplodingManager()->getEmitters().size();

  clickBuy();
  EXPECT_EQ(game().getStars(), 0);
  EXPECT_EQ(machineGuns.getButton(0)->getNode()->getMaxSublevel(), 2);
  EXPECT_EQ(levelValue(0, 0, 0), 2);
  EXPECT_EQ(pair("buy_upgrade", "upgrade_id"), "1_0_0_2");
  EXPECT_EQ(pair("upgrade_count", "count"), "1");
  EXPECT_EQ(game().getIntValue("upgrades_count", 0), 1);
  EXPECT_GT(getExplodingManager()->getEmitters().size(), effectsBefore) << "the star effect plays";
  EXPECT_EQ(towerPage().getStars()->getFirstFrame(), 2) << "the next rank is shown";
  EXPECT_EQ(towerPage().getBuyButton()->getPrice(), 200);
}

TEST_F(ShopBuying, BuyingALevelOutOpensBothBranchesAndSelectsTheFirst) {
  startGame();
  // Root of the cannons at its last sub-level; the list wraps to entry 0.
  game().setIntValue(formatGameStateKey3(1, getWorldNumber(0), 1, 0), 3);
  game().setStars(1000);
  openShop();
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "towers/btntower_b"));
  m_game->step(20);
  cPageTowerSub& cannons = subPage(1);
  ASSERT_TRUE(cannons.isActive());
  clickBuy();
  EXPECT_EQ(cannons.getButton(0)->getNode()->getMaxSublevel(), 4);
  for (int branch : {1, 2}) {
    EXPECT_EQ(cannons.getButton(branch)->getNode()->getMaxSublevel(), 0) << branch;
    EXPECT_EQ(levelValue(0, 1, branch), 0) << branch;
  }
  EXPECT_EQ(cannons.getSelectedButton(), 1);
  EXPECT_TRUE(cannons.getButton(1)->isSelected());
  EXPECT_FALSE(cannons.getButton(0)->isSelected());
  EXPECT_EQ(towerPage().getBuyButton()->getPrice(), 400) << "the branch's first price";
  EXPECT_FALSE(towerPage().getUnavailable()->isVisible());

  // A bought-out level offers nothing more.
  clickLevel(1, 0);
  EXPECT_FALSE(towerPage().getBuyButton()->isVisible());
}

TEST_F(ShopBuying, ARefusedBuyChangesNothingAndTheStarsGlowThenTheBankIsAsked) {
  std::vector<std::string> pages;
  ShopBankLink bank;
  bank.showPage = [&pages](const std::string& page) { pages.push_back(page); };
  setShopBankLink(bank);
  startGame();
  game().setStars(kRootPrice - 1);
  openShop();
  const auto before = storedLevels();
  clickBuy();
  EXPECT_EQ(game().getStars(), kRootPrice - 1);
  EXPECT_EQ(storedLevels(), before);
  EXPECT_EQ(subPage(0).getButton(0)->getNode()->getMaxSublevel(), 1);
  EXPECT_EQ(reportsNamed("buy_upgrade"), 0);
  EXPECT_EQ(reportsNamed("upgrade_count"), 0);
  EXPECT_TRUE(view().getPendingSwitch().isArmed());
  EXPECT_TRUE(starsGlow());
  EXPECT_TRUE(pages.empty());
  m_game->stepUntil([&] { return !pages.empty(); }, 120);
  EXPECT_EQ(pages, std::vector<std::string>{"conversion_page"});
  EXPECT_FALSE(starsGlow());

  // A click on a widget of the shop itself meanwhile cancels glow and bank.
  clickBuy();
  ASSERT_TRUE(view().getPendingSwitch().isArmed());
  clickShopWidget("close");
  EXPECT_FALSE(view().getPendingSwitch().isArmed());
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 60));
  m_game->step(60);
  EXPECT_EQ(pages.size(), 1u);
}

// Leaving the shop while the stars glow (no click: the mode is switched)
// forgets the counter before it goes; reopening and waiting asks no bank.
TEST_F(ShopBuying, LeavingTheShopWhileTheStarsGlowForgetsTheHint) {
  std::vector<std::string> pages;
  ShopBankLink bank;
  bank.showPage = [&pages](const std::string& page) { pages.push_back(page); };
  setShopBankLink(bank);
  startGame();
  game().setStars(0);
  openShop();
  clickBuy();
  ASSERT_TRUE(view().getPendingSwitch().isArmed());
  App::getModeScreen(App::kMissionSelection)->setScreenState(2);
  App::switchMode(App::kMissionSelection, true);
  EXPECT_FALSE(view().getPendingSwitch().isArmed());
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 300));
  m_game->step(60);
  ASSERT_TRUE(m_game->clickWidget(kSelectionLayout, "btnshop"));
  ASSERT_TRUE(runningWithin(App::kShop, 300));
  m_game->step(60);
  EXPECT_TRUE(pages.empty());
  EXPECT_FALSE(starsGlow());
}

TEST_F(ShopBuying, LockedAndUnpricedLevelsCannotBeBought) {
  // A tree whose branch has no shop prices at all and a root whose prices
  // are negative: neither can be bought, and no stars are ever given.
  startGame();
  game().setStars(1000);
  game().setIntValue(formatGameStateKey3(1, getWorldNumber(0), 0, 1), 0);
  openShop();
  cPageTowerSub& machineGuns = subPage(0);
  cNode* heavy = machineGuns.getButton(1)->getNode();
  cNode* twin = machineGuns.getButton(2)->getNode();
  ASSERT_EQ(twin->getMaxSublevel(), -1);

  // The locked twin: shown disabled with the unavailable note; a direct buy
  // refuses too.
  clickLevel(0, 2);
  EXPECT_TRUE(towerPage().getUnavailable()->isVisible());
  EXPECT_FALSE(towerPage().getBuyButton()->isEnabled());
  EXPECT_FALSE(machineGuns.buySelected());

  // The heavy gun with its price list emptied: no price, no purchase.
  heavy->m_priceShopCount = 0;
  clickLevel(0, 1);
  EXPECT_FALSE(towerPage().getBuyButton()->isEnabled());
  EXPECT_FALSE(machineGuns.buySelected());
  heavy->m_priceShopCount = 3;
  heavy->m_priceShop[0] = -50;
  clickLevel(0, 0);
  clickLevel(0, 1);
  EXPECT_FALSE(towerPage().getBuyButton()->isEnabled());
  EXPECT_FALSE(machineGuns.buySelected());
  EXPECT_EQ(game().getStars(), 1000);
  EXPECT_EQ(heavy->getMaxSublevel(), 0);
}

// The packs selector's index has no page behind it (the bundled layout
// draws no packs selector): choosing it leaves no tree and no buy button.
TEST_F(ShopBuying, AChoiceWithNoPageBehindItHidesTheBuyButton) {
  startGame();
  game().setStars(0);
  openShop();
  towersColumn()->selectTowerIndex(4, false);
  m_game->step(20);
  EXPECT_FALSE(towerPage().getBuyButton()->isVisible());
  for (cPageTowerSub* sub : towerPage().getSubPages()) EXPECT_FALSE(sub->isActive());
  EXPECT_FALSE(view().getPendingSwitch().isArmed());
}

TEST_F(ShopBuying, LevelsAndStarsSurviveAProfileReloadAndARestart) {
  startGame();
  game().setStars(1000);
  openShop();
  clickBuy();
  clickBuy();
  const int stars = game().getStars();
  ASSERT_EQ(stars, 1000 - 120 - 200);
  const auto levels = storedLevels();
  clickShopWidget("close");
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 60));

  game().loadGame();
  EXPECT_EQ(game().getStars(), stars);
  EXPECT_EQ(storedLevels(), levels);

  const auto files = m_game->userFiles();
  m_game.reset();
  startGame(files);
  EXPECT_EQ(game().getStars(), stars);
  EXPECT_EQ(storedLevels(), levels);
  openShop();
  EXPECT_EQ(subPage(0).getButton(0)->getNode()->getMaxSublevel(), 3);
  // The battle builds its tower trees anew from the stored levels: the
  // world's towers have what was bought.
  loadTowersHierarchy();
  EXPECT_EQ(getTowersHierarchy(unsigned(getWorldNumber(0)))->getRootNode(0)->getMaxSublevel(), 3);
}

TEST_F(ShopBuying, BuyingEveryTreeOutCompletesTheWorldsAchievement) {
  startGame();
  game().setStars(100000);
  openShop();
  cPageTower& page = towerPage();
  const int types = int(page.getSubPages().size());
  const char* selectors[] = {"towers/btntower_a", "towers/btntower_b", "towers/btntower_c",
                             "towers/btntower_d"};
  for (int type = 0; type < types; ++type) {
    ASSERT_TRUE(m_game->clickWidget(kShopLayout, selectors[type]));
    m_game->step(20);
    for (int index = 0; index < subPage(type).getButtonCount(); ++index) {
      clickLevel(type, index);
      for (int buy = 0; buy < 5; ++buy) clickBuy();
    }
  }
  EXPECT_EQ(page.getCompletionPercent(), 100);
  // The first world's own achievement; the other worlds' and the one that
  // counts all three are left alone.
  EXPECT_EQ(cNotification::getAchievementProgress(15), 100);
  for (int other : {16, 17}) EXPECT_EQ(cNotification::getAchievementProgress(other), 0) << other;
  EXPECT_EQ(cNotification::getAchievementProgress(18), 33);
}

// A long seeded run over the page's own operations (tower types, levels,
// buys), with stars handed out now and then: the stars spent are always the
// prices of the sub-levels gained, a refused buy changes nothing, and no
// level goes past its last sub-level.
TEST_F(ShopBuying, SeededBuysSpendExactlyThePricesOfTheLevelsGained) {
  startGame();
  game().setStars(300);
  openShop();
  std::mt19937 random(20261215);
  long long spent = 0;
  long long gainedPrice = 0;
  long long handedOut = 300;
  int buys = 0;
  const int types = int(towerPage().getSubPages().size());
  int type = 0;
  while (buys < 500) {
    const int action = int(random() % 8);
    if (action == 0) {
      type = int(random() % unsigned(types));
      towersColumn()->selectTowerIndex(type, random() % 2 == 0);
      continue;
    }
    if (action <= 2) {
      subPage(type).selectLevel(int(random() % 3));
      continue;
    }
    if (action == 3) {
      const int gift = int(random() % 300);
      game().setStars(game().getStars() + gift);
      handedOut += gift;
      continue;
    }
    ++buys;
    cPageTowerSub& sub = subPage(type);
    cNode* node = sub.getSelectedNode();
    ASSERT_NE(node, nullptr);
    const int reachedBefore = node->getMaxSublevel();
    const int price = node->getPriceShop(unsigned(reachedBefore) % 3u);
    const int starsBefore = game().getStars();
    const auto levelsBefore = storedLevels();
    const bool bought = sub.buySelected();
    const int reachedAfter = node->getMaxSublevel();
    spent += starsBefore - game().getStars();
    if (bought) {
      ASSERT_EQ(reachedAfter, reachedBefore + 1) << buys;
      ASSERT_EQ(starsBefore - game().getStars(), price) << buys;
      gainedPrice += price;
    } else {
      ASSERT_EQ(reachedAfter, reachedBefore) << buys;
      ASSERT_EQ(game().getStars(), starsBefore) << buys;
      ASSERT_EQ(storedLevels(), levelsBefore) << buys;
    }
    ASSERT_LE(reachedAfter, node->getLastSublevel() + 2) << buys;
  }
  EXPECT_EQ(spent, gainedPrice);
  EXPECT_EQ(handedOut - spent, game().getStars());
  EXPECT_GT(gainedPrice, 0) << "the run bought something";
}

}  // namespace
}  // namespace shop_test
