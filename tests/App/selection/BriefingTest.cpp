// The mission briefing and the mission list over a campaign of the test's
// own: the start supplies granted once per mission and profile, the enemy and
// supply panels, the hero deck with its locked slots, the empty-deck
// warning, the awards panel, the list's states and page, and a resize.
#include <optional>

#include "Engine/TextUtils.h"
#include "Engine/cRect.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cAdditionalSlotInMissionGoalView.h"
#include "Menus/selection/cMissionAwards.h"
#include "Menus/selection/cMissionEnemiesTypes.h"
#include "Menus/selection/cMissionGoalsData.h"
#include "Menus/selection/cMissionHeroes.h"
#include "Menus/selection/cMissionItemsPanel.h"
#include "Menus/selection/cMissionSupplies.h"
#include "Progress/Supplies.h"
#include "Progress/WorldsTable.h"
#include "Progress/cHeroTowerProperties.h"
#include "SelectionFixture.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cSlidePage.h"
#include "Widgets/cSlider.h"
#include "Widgets/cToolTip.h"

namespace selection_test {
namespace {

// World 1: mission 1 grants supplies and sends two enemy types; 14 missions,
// so that the list has two pages.
std::string campaignWorld() {
  std::string xml = "<world>\n";
  xml += R"(  <mission money_finish="400,300,200,100,99" supplies_start="1,0,2,0,0,3")"
         R"( enemies_count_by_type="0,12,0,3"/>)"
         "\n";
  for (int i = 1; i < 14; ++i)
    xml += R"(  <mission money_finish="10,20,30"/>)"
           "\n";
  return xml + "</world>\n";
}

class Briefing : public SelectionFixture {
 protected:
  void startCampaign(std::map<std::string, std::string> userFiles = {}) {
    start({{"game/world_1.xml", campaignWorld()}}, std::move(userFiles));
  }
  void openMission(int number) {
    play();
    chooseWorld(0);
    clickMission(number);
    ASSERT_NE(missions().getBriefing(), nullptr);
  }
  cMissionGoalsView& view() { return *missions().getBriefing(); }
  std::vector<int> supplyCounts() {
    std::vector<int> counts;
    for (int type = 0; type < 6; ++type) counts.push_back(getSupplyCount(type));
    return counts;
  }
};

TEST_F(Briefing, StartSuppliesComeOnceAndAreSavedAtOnce) {
  startCampaign();
  const std::vector<int> before = supplyCounts();
  openMission(1);
  const std::vector<int> granted = supplyCounts();
  const int expected[6] = {1, 0, 2, 0, 0, 3};
  for (int type = 0; type < 6; ++type)
    EXPECT_EQ(granted[std::size_t(type)] - before[std::size_t(type)], expected[type]) << type;
  EXPECT_EQ(cGameState::getInstance()->getIntValue("world_1_mission_0_replay", 0), 1);
  EXPECT_EQ(cGameState::getInstance()->getIntValue("new_packs_already_shown", 0), 1);
  EXPECT_EQ(view().getSupplies().getIcons().size(), 3u);
  EXPECT_TRUE(m_game->findWidget(kBriefing, "supplies_label")->visible);
  EXPECT_EQ(view().getData()->m_moneyFinish[3], 100u) << "the fifth value is ignored";

  // Reopening grants nothing and shows no supplies.
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "close"));
  m_game->step(2);
  clickMission(1);
  ASSERT_NE(missions().getBriefing(), nullptr);
  EXPECT_EQ(supplyCounts(), granted);
  EXPECT_TRUE(view().getSupplies().getIcons().empty());
  EXPECT_FALSE(m_game->findWidget(kBriefing, "supplies_label")->visible)
      << "no caption over an empty row";

  // Nor does a restart of the game: the grant was saved with the profile.
  m_game->stop();
  const std::map<std::string, std::string> profile = m_game->userFiles();
  m_game.reset();
  start({{"game/world_1.xml", campaignWorld()}}, profile);
  EXPECT_EQ(supplyCounts(), granted);
  openMission(1);
  EXPECT_EQ(supplyCounts(), granted);
}

TEST_F(Briefing, EnemyTypesShowTheirCountsCentredByTheVariantForTheirNumber) {
  startCampaign();
  openMission(1);
  const auto& icons = view().getEnemiesTypes().getIcons();
  const auto& counts = view().getEnemiesTypes().getCounts();
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(counts[0]->getText(), L"12");
  EXPECT_EQ(counts[1]->getText(), L"3");
  // Two items: the second variant's offsets, -44 and +44 from the middle.
  EXPECT_FLOAT_EQ(icons[1]->getPosition().x - icons[0]->getPosition().x, 88.0f);
  EXPECT_FLOAT_EQ(counts[1]->getPosition().x - counts[0]->getPosition().x, 88.0f);
  // The supplies: three of six types, placed in order, none hidden.
  const auto& supplies = view().getSupplies().getCounts();
  ASSERT_EQ(supplies.size(), 3u);
  EXPECT_EQ(supplies[2]->getText(), L"3");
  for (guiText* text : supplies) EXPECT_TRUE(text->m_visible);
}

// Every picture and count of the two rows stands on the paper inset, clear
// of its frame (the outer 12 pixels of its edge tiles), and a count stands
// below its picture: the supplies' button faces are larger than the enemy
// icons, and a count pushed down by them was cut in half by the frame.
TEST_F(Briefing, TheRowsPicturesAndCountsStandInsideThePapersFrame) {
  constexpr float kFrame = 12.0f;
  startCampaign();
  openMission(1);
  const std::optional<test::WidgetInfo> shown = m_game->findWidget(kBriefing, "inset");
  ASSERT_TRUE(shown && shown->height > 0.0f);
  const test::WidgetInfo& inset = *shown;
  const float paperTop = inset.y + kFrame, paperBottom = inset.y + inset.height - kFrame;
  for (cMissionItemsPanel* row : {static_cast<cMissionItemsPanel*>(&view().getEnemiesTypes()),
                                  static_cast<cMissionItemsPanel*>(&view().getSupplies())}) {
    const auto& icons = row->getIcons();
    const auto& counts = row->getCounts();
    ASSERT_EQ(icons.size(), counts.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
      const cRect picture = ToolTipTarget::screenRectOf(icons[i]);
      gfxFont* font = counts[i]->getFont();
      ASSERT_NE(font, nullptr);
      // The count's line: from its top to its baseline (digits stop there).
      const float baseline = counts[i]->getPosition().y;
      const float top = baseline - font->getLineHeight() * font->getMultiplier();
      EXPECT_GE(picture.top, paperTop) << i;
      EXPECT_GE(top, paperTop) << "count " << i << " over the paper's frame";
      EXPECT_LE(baseline, paperBottom) << "count " << i << " under the paper's frame";
      EXPECT_GE(baseline, picture.bottom) << "count " << i << " over its picture";
    }
  }
}

TEST_F(Briefing, AnEnemyTypeWithoutIconLayoutStillTakesItsPlace) {
  std::string layout = test::readFile(test::sourceDir() + "/data/game/mission_goals_view.xml");
  const std::size_t from = layout.find("<enemy_type3>");
  const std::size_t to = layout.find("</enemy_type3>");
  ASSERT_NE(from, std::string::npos);
  layout.erase(from, to + std::string("</enemy_type3>").size() - from);
  start({{"game/world_1.xml", campaignWorld()}, {"game/mission_goals_view.xml", layout}});
  openMission(1);
  const auto& icons = view().getEnemiesTypes().getIcons();
  const auto& counts = view().getEnemiesTypes().getCounts();
  ASSERT_EQ(icons.size(), 2u) << "an empty button for type 3";
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[1]->getText(), L"3");
  // Placed as the second of two: its count stands at the second offset.
  EXPECT_FLOAT_EQ(counts[1]->getPosition().x - counts[0]->getPosition().x, 88.0f);
}

TEST_F(Briefing, TheDeckShowsItsSlotsAndTheLockedOnesLeft) {
  struct Row {
    const char* flags;  // "hero_towers_additional" before the briefing
    int slots;
    int locked;
    const char* stored;
  };
  // The deck's layout: six slots, two of them open to every player.
  const Row rows[] = {
      {"", 2, 4, "0 0 0 0 "},
      {"1 0 ", 3, 3, "1 0 "},
      // More unlocked flags than additional slots: nothing is locked.
      {"1 1 1 1 1 ", 7, 0, "1 1 1 1 1 "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    startCampaign();
    cGameState::getInstance()->setStringValue("hero_towers_additional", row.flags);
    openMission(1);
    EXPECT_EQ(view().getHeroes().getSlotsShown(), row.slots);
    EXPECT_EQ(view().getHeroes().getLockedShown(), row.locked);
    EXPECT_STREQ(cGameState::getInstance()->getStringValue("hero_towers_additional", "?"),
                 row.stored);
    EXPECT_FALSE(view().getHeroes().hasHeroInDeck());
    m_game.reset();
  }
}

// A fresh profile's deck: the slots every player has, then one plain button
// per extra slot, numbered on from the slots. The briefing sells nothing: a
// click on an extra slot leaves the balances and the flags as they were,
// and the player stays in the briefing.
TEST_F(Briefing, AFreshProfileSeesItsExtraSlotsAsButtonsThatSellNothing) {
  startCampaign();
  cGameState* state = cGameState::getInstance();
  state->setStars(5000);
  state->setCoins(5000);
  openMission(1);
  cMissionHeroes& heroes = view().getHeroes();
  const int inUse = heroes.getSlotsInUse();
  const int extra = heroes.getSlotsTotal() - inUse;
  ASSERT_GT(extra, 0);
  EXPECT_EQ(heroes.getLockedShown(), extra);
  const std::vector<guiObject*> items = heroes.getList()->getObjects();
  ASSERT_EQ(int(items.size()), inUse + extra);
  std::vector<cAdditionalSlotInMissionGoalView*> buttons;
  for (int i = 0; i < int(items.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[std::size_t(i)]->m_id, i + 1) << "ids run on from the deck's slots";
    auto* button = dynamic_cast<cAdditionalSlotInMissionGoalView*>(items[std::size_t(i)]);
    EXPECT_EQ(button != nullptr, i >= inUse);
    if (button) buttons.push_back(button);
  }
  m_game->saveScreenshot(GAME_BINARY_DIR "/briefing_extra_slots.png");

  const std::string flags = state->getStringValue("hero_towers_additional", "?");
  EXPECT_EQ(flags, "0 0 0 0 ");
  for (cAdditionalSlotInMissionGoalView* button : buttons) {
    ASSERT_TRUE(m_game->clickButton(button));
    m_game->step(2);
  }
  EXPECT_EQ(state->getStars(), 5000);
  EXPECT_EQ(state->getCoins(), 5000);
  EXPECT_EQ(state->getStringValue("hero_towers_additional", "?"), flags);
  EXPECT_EQ(m_game->mode(), App::kMissionSelection);
  ASSERT_EQ(missions().getBriefing(), &view()) << "the briefing stays open";
  EXPECT_EQ(heroes.getLockedShown(), extra);
}

// A hero in the deck shows as its type's picture under its rank badge, as in
// the shop's deck; an empty slot shows the empty frame. Heroes of two types
// look different, and each differs from an empty slot.
TEST_F(Briefing, TheDeckShowsEachHeroByItsTypesPicture) {
  startCampaign();
  cGameState* state = cGameState::getInstance();
  state->setStringValue("hero_towers_additional", "1 0 0 0 ");
  cHeroTowerProperties gunner(0), rocket(2);
  gunner.m_world = rocket.m_world = 1;
  state->setSlotHeroTower(1, gunner);
  state->setSlotHeroTower(2, rocket);
  openMission(1);
  cMissionHeroes& heroes = view().getHeroes();
  ASSERT_EQ(heroes.getSlotsShown(), 3);
  ASSERT_NE(heroes.getTowerPicture(0), nullptr);
  ASSERT_NE(heroes.getTowerPicture(1), nullptr);
  EXPECT_NE(heroes.getTowerPicture(0), heroes.getTowerPicture(1));
  EXPECT_EQ(heroes.getTowerPicture(2), nullptr) << "an empty slot";

  // The three slots as drawn, 72 px apart from the first slot's centre.
  m_game->step(1);
  const test::Screenshot shot = m_game->screenshot();
  m_game->saveScreenshot(GAME_BINARY_DIR "/briefing_deck_heroes.png");
  const std::vector<guiObject*> items = heroes.getList()->getObjects();
  const auto slotPixels = [&](int index) {
    const Engine::cVector2 at = items[std::size_t(index)]->getOrigin();
    std::vector<std::uint32_t> pixels;
    for (int y = int(at.y) - 24; y < int(at.y) + 24; ++y)
      for (int x = int(at.x) - 24; x < int(at.x) + 24; ++x)
        pixels.push_back(shot.pixels[std::size_t(y) * shot.width + std::size_t(x)]);
    return pixels;
  };
  EXPECT_NE(slotPixels(0), slotPixels(1)) << "two types, one look";
  EXPECT_NE(slotPixels(0), slotPixels(2));
  EXPECT_NE(slotPixels(1), slotPixels(2));
}

TEST_F(Briefing, AHeroOfAWorldWithoutDeckLayoutStillTakesItsSlot) {
  startCampaign();
  cHeroTowerProperties hero(0);
  hero.m_world = 9;
  cGameState::getInstance()->setSlotHeroTower(2, hero);
  openMission(1);
  EXPECT_TRUE(view().getHeroes().hasHeroInDeck());
  EXPECT_EQ(view().getHeroes().getSlotsShown(), 2);
  EXPECT_TRUE(m_game->findWidget(kBriefing, "prompt_2")->visible);
  EXPECT_FALSE(m_game->findWidget(kBriefing, "prompt_1")->visible);
  // With a hero in the deck the first press starts the mission.
  cGameState::getInstance()->setIntValue("hero_towers_in_collection_additional", 2);
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "accept"));
  EXPECT_TRUE(runUntilRunning(App::kBattle));
}

TEST_F(Briefing, AnEmptyDeckWithHeroesInTheCollectionWarnsOnceBeforeStarting) {
  startCampaign();
  cGameState::getInstance()->setIntValue("hero_towers_in_collection_additional", 2);
  openMission(1);
  EXPECT_TRUE(m_game->findWidget(kBriefing, "prompt_1")->visible);
  EXPECT_FALSE(m_game->findWidget(kBriefing, "prompt_3")->visible);
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "accept"));
  m_game->step(3);
  EXPECT_EQ(m_game->mode(), App::kMissionSelection);
  EXPECT_TRUE(view().isWarningShown());
  EXPECT_TRUE(m_game->findWidget(kBriefing, "prompt_3")->visible);
  EXPECT_FALSE(m_game->findWidget(kBriefing, "prompt_1")->visible);
  auto* accept = dynamic_cast<guiButton*>(view().getChild("accept"));
  ASSERT_NE(accept, nullptr);
  EXPECT_FALSE(accept->getCaption(0)->m_visible);
  EXPECT_TRUE(accept->getCaption(1)->m_visible);
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "accept"));
  EXPECT_TRUE(runUntilRunning(App::kBattle));
  EXPECT_EQ(cGameState::getInstance()->m_currentMission, 0);
}

TEST_F(Briefing, TheAwardsPanelShowsTheMissionsFinishMoney) {
  const char* layout = R"(<awards>
    <text tag="gold" font="fonts/main.font" texture="fonts/main.png" localized="0" string="-"/>
    <text tag="silver" font="fonts/main.font" texture="fonts/main.png" localized="0" string="-"/>
    <text tag="bronze" font="fonts/main.font" texture="fonts/main.png" localized="0" string="-"/>
  </awards>)";
  start({{"game/world_1.xml", campaignWorld()}, {"test/awards.xml", layout}});
  const XmlHandle document =
      adoptXml(Engine::iResourceManager::getInstance()->getXML("test/awards.xml"));
  cGameState::getInstance()->m_currentWorld = 0;
  cMissionGoalsData data(0, 0);
  cMissionAwards awards;
  awards.load(document.get());
  awards.setValues(&data);
  awards.setValues(nullptr);
  EXPECT_EQ(dynamic_cast<guiText*>(awards.getChild("gold"))->getText(), L"400");
  EXPECT_EQ(dynamic_cast<guiText*>(awards.getChild("silver"))->getText(), L"300");
  EXPECT_EQ(dynamic_cast<guiText*>(awards.getChild("bronze"))->getText(), L"200");
  EXPECT_EQ(awards.getChild("woody"), nullptr);
}

TEST_F(Briefing, TheListShowsStoredStatesAndOpensOnTheLastPlayedPage) {
  struct Row {
    const char* name;
    std::vector<int> stored;
    std::vector<int> shown;
    int lastPlayed;  // -1: none stored
    int page;
  };
  const Row rows[] = {
      {"completed opens the next", {2, 0, 0}, {2, 1, 0}, -1, 0},
      {"completed stays completed", {0, 2}, {1, 2}, -1, 0},
      {"last played on page two", {}, {1, 0}, 13, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    startCampaign();
    cGameState* state = cGameState::getInstance();
    for (std::size_t i = 0; i < row.stored.size(); ++i)
      state->setIntValue(("world_1_mission_" + std::to_string(i) + "_state").c_str(),
                         row.stored[i]);
    if (row.lastPlayed >= 0) state->setIntValue("last_played_mission_in_world_1", row.lastPlayed);
    play();
    chooseWorld(0);
    for (std::size_t i = 0; i < row.shown.size(); ++i)
      EXPECT_EQ(missionButton(int(i) + 1)->getState(), row.shown[i]) << i;
    ASSERT_NE(missions().getSlider(), nullptr);
    EXPECT_EQ(missions().getSlider()->getSlidePage()->m_currentPage, row.page);
    m_game.reset();
  }
}

TEST_F(Briefing, TheStarsLineTakesTheWorldsStarsAndItsTotal) {
  startCampaign();
  cGameState::getInstance()->setIntValue("world_1_stars", 7);
  play();
  // 400 + 300 + 200 for the first mission, 60 for each of the other 13.
  const std::string worldLine = "Stars 7 of 1680";
  EXPECT_EQ(
      Engine::wideToUtf8(screen().getWorldSelector()->getIcons()[0]->getInfoStars()->getText()),
      worldLine);
  chooseWorld(0);
  EXPECT_EQ(m_game->findWidget(kLayout, "info_stars")->text, "Stars: 7 / 1680");
  EXPECT_EQ(m_game->findWidget(kLayout, "info_score")->text, "Score: 0");
}

TEST_F(Briefing, AResizeRebuildsTheMissionList) {
  startCampaign();
  play();
  chooseWorld(0);
  missionButton(1)->m_layoutElement = "before the resize";
  gfxRenderer::getInstance()->init(256, 800, 600);
  m_game->step(2);
  ASSERT_NE(missionButton(1), nullptr);
  EXPECT_EQ(missionButton(1)->m_layoutElement, "mission_1");
  EXPECT_EQ(missionButton(1)->getState(), 1);
}

}  // namespace
}  // namespace selection_test

namespace selection_test {
namespace {

// Layout values that would divide by zero or read memory through a format:
// a page of no icons counts as one, and the stars lines take their numbers
// as text, whatever else the pattern holds.
TEST_F(Briefing, DamagedLayoutValuesAreTakenSafely) {
  std::string layout = R"(<selectionmanager>
    <world_selector icons_per_page="0" icons_delta="300">
      <info_stars font="fonts/main.font" texture="fonts/main.png" localized="0"
                  string="%s %n %d/%d %d %%"/>
    </world_selector>
    <mission_selector>
      <info_stars font="fonts/main.font" texture="fonts/main.png" localized="0" string="%n%s %d"/>
      <info_score font="fonts/main.font" texture="fonts/main.png" localized="0" string="%x %d %d"/>
    </mission_selector>
  </selectionmanager>)";
  start({{"game/world_1.xml", campaignWorld()}, {kLayout, layout}});
  cGameState::getInstance()->setIntValue("world_1_stars", 4);
  play();
  cWorldSelector* worlds = screen().getWorldSelector();
  EXPECT_EQ(worlds->getIconsPerPage(), 1);
  EXPECT_EQ(worlds->getSlidePage()->m_pageCount, getWorldsTableCount()) << "one world a page";
  EXPECT_EQ(Engine::wideToUtf8(worlds->getIcons()[0]->getInfoStars()->getText()),
            "%s %n 4/1680 %d %");
  chooseWorld(0);
  ASSERT_EQ(screen().getState(), cSelectionManager::kMissions);
  EXPECT_EQ(m_game->findWidget(kLayout, "info_stars")->text, "%n%s 4");
  EXPECT_EQ(m_game->findWidget(kLayout, "info_score")->text, "%x 0 %d");
}

}  // namespace
}  // namespace selection_test
