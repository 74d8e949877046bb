// The shop as a player meets it: opened from the mission list on the towers
// column, tabs, the lock overlays, the way back, and the openings from a
// battle (pause menu and the end of a mission, with a stand-in battle).
#include "Events/Notifications/cNotification.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "ShopFixture.h"
#include "TestSupport.h"

namespace shop_test {
namespace {

class ShopFlow : public ShopFixture {
 protected:
  // Up to the main menu with a profile, the battle a stand-in that ends
  // its mission with the codes queued in `battleCodes`.
  void startWithStandInBattle(std::deque<int>& battleCodes) {
    startGame();
    m_game.reset();
    test::GameDriver::Options options;
    App::GameObjectFactories factories = App::defaultGameObjectFactories();
    factories.mainMenu = [this] { return new QueuedMenu(m_menuCodes); };
    factories.battle = [&battleCodes] { return new QueuedMenu(battleCodes); };
    options.factories = factories;
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->step(3);
    ASSERT_TRUE(m_game->skipSplash());
    for (int i = 0; i < 60 && !runningWithin(App::kMainMenu, 10); ++i) m_game->click(512, 384);
    game().ensureProfile();
  }
};

std::string pairValue(const test::ReportedEvent* report, const std::string& key) {
  if (!report) return "<no report>";
  for (const auto& [name, value] : report->pairs)
    if (name == key) return value;
  return "<no pair>";
}

TEST_F(ShopFlow, OpensOnTowersFromTheMissionListSwitchesTabsAndClosesBack) {
  startGame();
  openShop();
  EXPECT_EQ(view().getActiveColumnName(), "towers");
  EXPECT_EQ(game().getIntValue("page_base_upgrades_locked_state", 0), 1);
  EXPECT_EQ(pairValue(lastReport("show_shop"), "tab"), "towers");
  EXPECT_EQ(pairValue(lastReport("heroes_count"), "count"), "0");

  clickShopWidget("collections/tab_button");
  EXPECT_EQ(view().getActiveColumnName(), "collections");
  EXPECT_STREQ(game().getStringValue("shop_last_opened_page", ""), "collections");
  clickShopWidget("base_upgrades/tab_button");
  EXPECT_EQ(view().getActiveColumnName(), "base_upgrades");
  ASSERT_NE(view().getOverlay(1), nullptr);
  EXPECT_TRUE(view().getOverlay(1)->isVisible()) << "the base upgrades are covered";
  for (int outside : {4, -1}) {
    game().setIntValue("page_base_upgrades_locked_state", outside);
    m_game->step(1);
    for (int overlay = 1; overlay <= 3; ++overlay)
      EXPECT_FALSE(view().getOverlay(overlay)->isVisible()) << outside << " " << overlay;
  }
  game().setIntValue("page_base_upgrades_locked_state", 1);
  clickShopWidget("towers/tab_button");
  EXPECT_FALSE(view().getOverlay(1)->isVisible());

  clickShopWidget("close");
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 60));
  for (const char* lock : {"page_upgrades_locked_state", "page_supplies_locked_state",
                           "page_collections_locked_state", "page_base_upgrades_locked_state"})
    EXPECT_EQ(game().getIntValue(lock, -5), 0) << lock;
  EXPECT_EQ(view().getTabControl(), nullptr) << "leaving the shop drops its widgets";
  EXPECT_TRUE(m_game->findWidget(kSelectionLayout, "btnshop")->visible);

  // Opened again, the columns are built anew on the towers column.
  ASSERT_TRUE(m_game->clickWidget(kSelectionLayout, "btnshop"));
  ASSERT_TRUE(runningWithin(App::kShop, 300));
  m_game->step(2);
  EXPECT_EQ(view().getActiveColumnName(), "towers");
  EXPECT_EQ(reportsNamed("show_shop"), 2);

  // The back key is the close button.
  m_game->character(27);
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 60));
  EXPECT_EQ(view().getTabControl(), nullptr);
}

// The towers column always opens on a tower's tree: a stored choice with no
// page behind it (the packs selector's index, left by an earlier version)
// opens the first tower, and the packs selector shows nothing to press.
TEST_F(ShopFlow, TheTowersColumnOpensOnATreeWhateverChoiceWasStored) {
  startGame();
  game().setIntValue("shop_last_opened_tower_upgrade", 4);
  openShop();
  ASSERT_FALSE(towerPage().getSubPages().empty());
  EXPECT_EQ(towerPage().getSelected(), 0);
  EXPECT_TRUE(subPage(0).isActive());
  EXPECT_EQ(game().getIntValue("shop_last_opened_tower_upgrade", -1), 0);
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_towers_column.png");
  // One selector's step below the world's last tower selector, where the
  // packs selector stood: nothing reacts.
  const char* const selectors[] = {"towers/btntower_a", "towers/btntower_b", "towers/btntower_c",
                                   "towers/btntower_d"};
  const int types = test::bundledTowerTypeCount(getWorldNumber(0));
  ASSERT_EQ(int(towerPage().getSubPages().size()), types);
  ASSERT_GE(types, 2);
  const auto first = m_game->findWidget(kShopLayout, selectors[0]);
  const auto second = m_game->findWidget(kShopLayout, selectors[1]);
  const auto last = m_game->findWidget(kShopLayout, selectors[types - 1]);
  ASSERT_TRUE(first && second && last);
  clickAt(Engine::cVector2(last->x + last->width / 2,
                           last->y + last->height / 2 + (second->y - first->y)));
  EXPECT_TRUE(subPage(0).isActive());
  EXPECT_EQ(game().getIntValue("shop_last_opened_tower_upgrade", -1), 0);
}

TEST_F(ShopFlow, LockStateThreeFreezesTheTowersColumnAndItsTab) {
  startGame();
  game().setStars(1000);
  game().setIntValue("page_upgrades_locked_state", 3);
  game().setStringValue("shop_last_opened_page", "collections");
  openShop();
  ASSERT_EQ(view().getActiveColumnName(), "towers");
  clickShopWidget("collections/tab_button");
  ASSERT_EQ(view().getActiveColumnName(), "collections");
  clickShopWidget("towers/tab_button");
  EXPECT_EQ(view().getActiveColumnName(), "collections") << "a locked column's tab does nothing";

  // Unlocked for the way in, locked again while open.
  game().setIntValue("page_upgrades_locked_state", 0);
  clickShopWidget("towers/tab_button");
  ASSERT_EQ(view().getActiveColumnName(), "towers");
  game().setIntValue("page_upgrades_locked_state", 3);
  m_game->step(2);
  EXPECT_TRUE(view().getOverlay(3)->isVisible());
  clickLevel(0, 1);
  clickBuy();
  EXPECT_EQ(subPage(0).getSelectedButton(), 0) << "no level is selected while frozen";
  EXPECT_EQ(game().getStars(), 1000);
  EXPECT_EQ(reportsNamed("buy_upgrade"), 0);
}

TEST_F(ShopFlow, AtTheEndOfAMissionContinueOpensTheBriefingAndCloseGoesToTheMissionList) {
  std::deque<int> battleCodes;
  startWithStandInBattle(battleCodes);
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runningWithin(App::kBattle, 300));

  battleCodes.push_back(cModeScreen::kBattleShopAfterMission);
  ASSERT_TRUE(runningWithin(App::kShop, 300));
  m_game->step(2);
  ASSERT_TRUE(m_game->findWidget(kShopLayout, "continue"));
  clickShopWidget("continue");
  ASSERT_NE(view().getBriefing(), nullptr);
  EXPECT_EQ(m_game->mode(), App::kShop);
  view().getBriefing()->closeByPlayer();
  m_game->step(2);
  EXPECT_EQ(view().getBriefing(), nullptr) << "going back closes the briefing";
  EXPECT_EQ(m_game->mode(), App::kShop);
  // So does the back key, which the shop behind does not see.
  clickShopWidget("continue");
  ASSERT_NE(view().getBriefing(), nullptr);
  m_game->character(27);
  m_game->step(2);
  EXPECT_EQ(view().getBriefing(), nullptr);
  EXPECT_EQ(m_game->mode(), App::kShop);
  EXPECT_NE(view().getTabControl(), nullptr);

  // The briefing's start goes back to the battle, which was never unloaded.
  clickShopWidget("continue");
  ASSERT_TRUE(m_game->clickWidget("game/mission_goals_view.xml", "accept"));
  ASSERT_TRUE(runningWithin(App::kBattle, 60));
  EXPECT_EQ(view().getTabControl(), nullptr) << "the shop was unloaded";

  // "close" while "continue" is offered leads to the mission list.
  battleCodes.push_back(cModeScreen::kBattleShopAfterMission);
  ASSERT_TRUE(runningWithin(App::kShop, 300));
  m_game->step(2);
  m_game->character(27);  // the back key: "close"
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 300));
}

// Back from the briefing the shop is as the player left it: the base
// upgrades column keeps its "coming soon" cover (the lock states of this
// opening stay until the shop is left). Clicked through the window.
TEST_F(ShopFlow, BackFromTheBriefingTheBaseColumnStillShowsItsPage) {
  std::deque<int> battleCodes;
  startWithStandInBattle(battleCodes);
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runningWithin(App::kBattle, 300));
  battleCodes.push_back(cModeScreen::kBattleShopAfterMission);
  ASSERT_TRUE(runningWithin(App::kShop, 300));
  m_game->step(2);

  const auto coverShown = [&] {
    const auto note = m_game->findWidget(kShopLayout, "locked_1/note");
    return view().getOverlay(1)->isVisible() && note && note->visible &&
           note->text == "Base upgrades are coming soon.";
  };
  ASSERT_TRUE(windowClickWidget(kShopLayout, "base_upgrades/tab_button"));
  ASSERT_EQ(view().getActiveColumnName(), "base_upgrades");
  ASSERT_TRUE(coverShown());
  ASSERT_TRUE(windowClickWidget(kShopLayout, "continue"));
  ASSERT_NE(view().getBriefing(), nullptr);
  ASSERT_TRUE(windowClickWidget("game/mission_goals_view.xml", "close"));
  ASSERT_EQ(view().getBriefing(), nullptr) << "back from the briefing";
  m_game->step(2);
  EXPECT_EQ(view().getActiveColumnName(), "base_upgrades");
  EXPECT_TRUE(coverShown()) << "the column's page is gone";
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_base_after_briefing.png");

  // Left by the briefing's start, the shop lets the locks go.
  ASSERT_TRUE(windowClickWidget(kShopLayout, "continue"));
  ASSERT_TRUE(windowClickWidget("game/mission_goals_view.xml", "accept"));
  ASSERT_TRUE(runningWithin(App::kBattle, 60));
  for (const char* lock : {"page_upgrades_locked_state", "page_supplies_locked_state",
                           "page_collections_locked_state", "page_base_upgrades_locked_state"})
    EXPECT_EQ(game().getIntValue(lock, -5), 0) << lock;
}

TEST_F(ShopFlow, FromThePauseMenuTheCollectionsAreCoveredByOverlayTwo) {
  std::deque<int> battleCodes;
  startWithStandInBattle(battleCodes);
  game().setStringValue("shop_last_opened_page", "collections");
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(runningWithin(App::kBattle, 300));
  battleCodes.push_back(cModeScreen::kBattleShop);
  ASSERT_TRUE(runningWithin(App::kShop, 300));
  m_game->step(2);
  EXPECT_EQ(m_game->findWidget(kShopLayout, "continue"), std::nullopt) << "only after a mission";
  EXPECT_EQ(view().getActiveColumnName(), "collections");
  EXPECT_TRUE(view().getOverlay(2)->isVisible());
  clickShopWidget("towers/tab_button");
  EXPECT_FALSE(view().getOverlay(2)->isVisible());
  clickShopWidget("close");
  ASSERT_TRUE(runningWithin(App::kBattle, 60)) << "back to the battle";
}

}  // namespace
}  // namespace shop_test
