// Application helpers over the running game's services: the payments group
// in the settings, localised texts read from layouts, and the helpers over
// the player's progress.
#include <gtest/gtest.h>

#include "App/ModeMachine.h"
#include "App/ProgressHelpers.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSettings.h"
#include "GameDriver.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/PaymentsGroup.h"
#include "Widgets/LocalizedText.h"
#include "Widgets/XmlDocument.h"

namespace {

using test::GameDriver;

// Checks free helper functions against services that a GameDriver brings up by running the game
// for a few frames. A test writes settings or progress counters, calls a helper, and compares its
// answer, the log or the picture. The order matters where a helper remembers something: the
// payments group is kept from its first reading until the next driver, and the ads state follows
// its counter only after updateAdsState(). One test makes no driver, to see what the helpers
// answer without a game state.
TEST(PaymentsGroup, AFreshPlayerGetsBWrittenAndLaterCallsAnswerTheFirstAnswer) {
  GameDriver game;
  game.step();
  Engine::iSettings* settings = Engine::iSettings::getInstance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(getPaymentsGroup(), "B");
  std::string stored;
  ASSERT_TRUE(settings->getString("payments", "group", &stored));
  EXPECT_EQ(stored, "B");
  // The stored value is changed behind the helper's back; a second reading of the settings would
  // answer "A".
  settings->setString("payments", "group", "A");
  EXPECT_EQ(getPaymentsGroup(), "B") << "read once";
}

TEST(PaymentsGroup, AStoredGroupIsKept) {
  GameDriver game;
  game.step();
  // The group is stored before the helper is first called in this game, since a call made earlier
  // would have fixed the answer.
  Engine::iSettings::getInstance()->setString("payments", "group", "A");
  EXPECT_EQ(getPaymentsGroup(), "A") << "the previous driver's cache is gone";
}

TEST(LocalizedText, TheElementsStringIsTranslatedAndAMissingOneIsEmptyAndLogged) {
  GameDriver::Options options;
  options.dataFiles = {{"common/test_texts.xml",
                        "<texts><quit string=\"exit.quit\"/><plain string=\"As it is\"/></texts>"}};
  GameDriver game(std::move(options));
  game.step();
  // "exit.quit" is a key with a translation, while "As it is" has none and comes back unchanged. A
  // missing file ends like a missing element, with an empty text and the same kind of log line.
  EXPECT_EQ(loadLocalizedText("quit", "common/test_texts.xml"), L"Quit");
  EXPECT_EQ(loadLocalizedText("plain", "common/test_texts.xml"), L"As it is");
  EXPECT_EQ(loadLocalizedText("none", "common/test_texts.xml"), L"");
  EXPECT_TRUE(game.logContains("can't find text message none / common/test_texts.xml"));
  EXPECT_EQ(loadLocalizedText("quit", "common/no_such_file.xml"), L"");
  EXPECT_TRUE(game.logContains("can't find text message quit / common/no_such_file.xml"));
}

// Helpers over the player's progress, in a game with a profile.
class ProgressHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = std::make_unique<GameDriver>();
    m_game->step(3);
    ASSERT_TRUE(m_game->skipSplash());
    m_state = cGameState::getInstance();
    ASSERT_NE(m_state, nullptr);
    // The tests write counters into the player's progress, so a profile has to exist before they
    // start.
    m_state->ensureProfile();
  }
  // Counts over the whole log since the game started, so the expected numbers in a test add up
  // from one check to the next.
  int backupLines() const {
    int count = 0;
    for (const std::string& line : m_game->log()) count += line.starts_with("(II) runBackup ");
    return count;
  }

  // The driver owns the running game; m_state only points into it and must not be used once the
  // driver is gone.
  std::unique_ptr<GameDriver> m_game;
  cGameState* m_state = nullptr;
};

TEST_F(ProgressHelpers, TheBackupSummarySumsEveryMissionScoreAndIsHandedOverWhenItChanges) {
  EXPECT_EQ(App::buildBackupSummary(), "Missions: 0, Score: 0");
  m_state->setIntValue("finish_missions_count", 12);
  m_state->setIntValue("world_1_mission_0_score", 100);
  m_state->setIntValue("world_3_mission_5_score", 34467);
  m_state->setIntValue("world_3_mission_6_score", 5000);  // world 3 has no seventh mission
  // 100 + 34467 = 34567; the 5000 is left out because the sum goes by the missions each world has,
  // not by the score keys that are stored.
  EXPECT_EQ(App::buildBackupSummary(), "Missions: 12, Score: 34567");

  App::runBackup(false);
  App::runBackup(false);
  EXPECT_EQ(backupLines(), 1) << "unchanged progress is handed over once";
  App::runBackup(true);
  EXPECT_EQ(backupLines(), 2) << "forced, it always is";
  // A changed mission count alters the summary, so this unforced call is the third one handed
  // over. The forced call further down, with backups off, adds none.
  m_state->setIntValue("finish_missions_count", 13);
  App::runBackup(false);
  EXPECT_EQ(App::getLastBackupSummary(), "Missions: 13, Score: 34567");
  App::setBackupsEnabled(false);
  m_state->setIntValue("finish_missions_count", 14);
  App::runBackup(true);
  EXPECT_EQ(backupLines(), 3) << "nothing while backups are off";
  // Turned on again so that this test does not leave backups switched off behind it.
  App::setBackupsEnabled(true);
}

TEST_F(ProgressHelpers, WorldLookupsFollowTheCurrentWorldByNumber) {
  // The handle keeps the document alive for the whole test, as the catalogue and the nodes found
  // in it are plain pointers.
  const XmlHandle document =
      adoptXml(Engine::iResourceManager::getInstance()->getXML("game/worlds.xml"));
  Engine::iXML* catalogue = document.get();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(getWorldPath(findWorldNodeByNumber(catalogue, 2)), "game/world_2.xml");
  EXPECT_EQ(findWorldNodeByNumber(catalogue, 7), nullptr);
  EXPECT_EQ(findWorldNodeByNumber(nullptr, 2), nullptr);
  // m_currentWorld takes an index, so world number 3 goes through getWorldIndex() first; the
  // lookups then lead back to number 3.
  m_state->m_currentWorld = getWorldIndex(3);
  EXPECT_EQ(getWorldPath(findCurrentWorldNode(catalogue)), "game/world_3.xml");
  ASSERT_NE(App::getCurrentTowersHierarchy(), nullptr);
  EXPECT_EQ(App::getCurrentTowersHierarchy(), getTowersHierarchy(3));
}

TEST_F(ProgressHelpers, CountersDecideBoughtCurrencyAndAds) {
  EXPECT_FALSE(App::hasBoughtCurrency());
  m_state->setIntValue("buy_coins_count", 1);
  EXPECT_TRUE(App::hasBoughtCurrency());

  // A new profile starts with ads switched off.
  App::updateAdsState();
  EXPECT_EQ(App::getAdsState(), App::kAdsNone);
  EXPECT_FALSE(App::areAdsAllowed());
  // Changing the counter alone is not enough: updateAdsState() has to run again before the state
  // becomes ready.
  m_state->setIntValue("ads_disabled", 0);
  App::updateAdsState();
  EXPECT_EQ(App::getAdsState(), App::kAdsReady);
  EXPECT_TRUE(App::areAdsAllowed());
  App::markAdsWaiting();
  EXPECT_EQ(App::getAdsState(), App::kAdsWaiting);
  // The reset goes to none even though ads_disabled is still 0, so it does not consult the
  // counter.
  App::resetAdsState();
  EXPECT_EQ(App::getAdsState(), App::kAdsNone);
}

TEST(ProgressHelpersWithoutAGameState, AnswerNothing) {
  EXPECT_EQ(App::buildBackupSummary(), "");
  EXPECT_FALSE(App::hasBoughtCurrency());
  // Unlike the other answers, this one is positive: with no profile to switch ads off, they count
  // as allowed.
  EXPECT_TRUE(App::areAdsAllowed());
  EXPECT_EQ(App::getCurrentTowersHierarchy(), nullptr);
  EXPECT_EQ(findCurrentWorldNode(nullptr), nullptr);
}

}  // namespace

namespace {

TEST(Renderer, ANewRendererForTheScreenKeepsTheGameDrawing) {
  GameDriver game;
  game.step(3);
  ASSERT_TRUE(App::isRendererReady());
  // Closing the window brings up the exit question, and the frame after it draws the question for
  // the first picture.
  game.closeWindow();
  game.step();
  const test::Screenshot asked = game.screenshot();
  EXPECT_TRUE(App::resetRenderer());
  EXPECT_TRUE(App::isRendererReady());
  game.step();
  // A share of 0.0 allows no differing pixel, so the scene must also hold still during the one
  // frame between the pictures.
  EXPECT_EQ(asked.differingShare(game.screenshot()), 0.0) << "the exit question is drawn again";
}

}  // namespace
