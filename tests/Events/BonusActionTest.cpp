// The timed offers on the injected wall clock: the manager's file, the timed
// bonus offer's cycle and what it stores, the effective-defence offer after
// repeated defeats, and their balloons once an offer is gone.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/MathHelpers.h"
#include "Events/Bonus/cBonusAction.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/Bonus/cEffectiveDefenseAction.h"
#include "MessagesFixture.h"

namespace eventstest {
namespace {

constexpr std::int64_t kSecondMs = 1000;

// The manager is built on demand, so a test writes its offer file, calls start() and may move the
// clock before the first manager() call. Resetting m_manager and asking again stands for a new run
// that has only the stored values to go by.
class BonusActions : public MessagesFixture {
 protected:
  // The manager goes before the base fixture takes the game down; left to the member's destructor
  // it would outlive that.
  void TearDown() override {
    m_manager.reset();
    MessagesFixture::TearDown();
  }
  cBonusActionManager& manager() {
    if (!m_manager) m_manager = std::make_unique<cBonusActionManager>();
    return *m_manager;
  }
  // Null when the file made no such offer, which the tests use as the sign of absence.
  cBonusAction* timed() {
    return dynamic_cast<cBonusAction*>(manager().getAction(kBonusActionTimed));
  }
  cEffectiveDefenseAction* defence() {
    return dynamic_cast<cEffectiveDefenseAction*>(
        manager().getAction(kBonusActionEffectiveDefence));
  }
  cGameState& state() { return *cGameState::getInstance(); }
  // The odd default tells a key that was never stored from any end time.
  long storedEnd(const char* key) { return state().getLongValue(key, -12345); }
  // One frame of the game with the manager.
  void tick() {
    // The offers run first, so a message they post reaches the message center within the same
    // tick.
    manager().update(0.016f);
    frame();
  }

  std::unique_ptr<cBonusActionManager> m_manager;
};

TEST_F(BonusActions, TheFileMakesOneOfferPerKnownTag) {
  // Tags match exactly: another case or a leading blank makes no offer, and neither does an
  // element without a tag.
  struct Row {
    const char* file;
    bool defence;
    bool timed;
  } rows[] = {
      {kTimedOffers, true, true},
      {"<r><a tag=\"happy_hours\"/><b tag=\"happy_hours\"/></r>", false, false},
      {"<r><a tag=\"BonusAction\"/><b tag=\" bonusaction\"/><c/></r>", false, false},
      {"<r><a tag=\"bonusaction\"/></r>", false, true},
  };
  for (const Row& row : rows) {
    writeData("actions/actions.xml", row.file);
    start();
    EXPECT_EQ(defence() != nullptr, row.defence) << row.file;
    EXPECT_EQ(timed() != nullptr, row.timed) << row.file;
    // Without this reset manager() would hand the next row the offers of the previous file.
    m_manager.reset();
    stop();
  }
}

TEST_F(BonusActions, OfRepeatedTagsTheFirstWinsAndMissingSettingsKeepTheirDefaults) {
  writeData("actions/actions.xml",
            "<r><a tag=\"bonusaction\"><action time=\"60\"/></a>"
            "<a tag=\"bonusaction\"><action time=\"120\"/></a></r>");
  start();
  ASSERT_TRUE(timed());
  EXPECT_EQ(timed()->getRunTime(), 60.0f);
  EXPECT_EQ(timed()->getPercent(), 0.0f) << "no percent: no bonus";
  // The file gives only a time, so these are the built-in values: 86400 s is one day, and five
  // missions are needed.
  EXPECT_EQ(timed()->getMinStartDelay(), 86400.0f);
  EXPECT_EQ(timed()->getFirstStartLevel(), 5);
}

TEST_F(BonusActions, FiveFinishedMissionsStartTheTimedOffer) {
  start();
  auto* center = new cMessageCenter();
  // One below the first start level of 5, so the offer must still wait.
  state().setIntValue("finish_missions_count", 4);
  tick();
  EXPECT_TRUE(timed()->isWaitingForFirstStart());
  manager().save();
  EXPECT_EQ(storedEnd("bonus_action_countdown"), -12345) << "nothing stored while waiting";

  state().setIntValue("finish_missions_count", 5);
  tick();
  EXPECT_TRUE(timed()->isActive());
  // The start itself stores the end, without a save(), as an absolute time in whole seconds. At a
  // clock of 1700000000000 ms that is 1700010800.
  EXPECT_EQ(storedEnd("bonus_action_countdown"), clock() / 1000 + 10800);
  EXPECT_EQ(state().getIntValue("is_active_bonus_action", 0), 1);
  EXPECT_EQ(reportsWith("start_game_action", "action_id=bonus30;"), 1);
  ASSERT_TRUE(find("start_bonus_action"));
  EXPECT_EQ(center->getMessageCount(), 1);
  // Ticks leave the wall clock alone, so the balloon still shows the full three hours however many
  // frames it needs to appear.
  tick();
  tick();
  EXPECT_EQ(balloonText(), L"Bonus 03:00:00 30");
  cMessage* item = center->getMessages()[0];
  item->update(0.016f);
  EXPECT_EQ(textOf(item, "description"), L"03:00:00 left, 30 more");
}

TEST_F(BonusActions, ARunEndsAndTheNextStartComesFromTheSeededGenerator) {
  start();
  auto* center = new cMessageCenter();
  state().setIntValue("finish_missions_count", 5);
  tick();
  ASSERT_TRUE(timed()->isActive());
  // Exactly the run length, so nothing remains at the next tick.
  clock() += 10800 * kSecondMs;
  Engine::seedRandom(77);
  const float delay = Engine::randomFloat(86400.0f, 518400.0f, 0.0f);
  // Seeding again with the same number makes the tick draw the delay just computed; this holds
  // only while the delay is the first number the tick draws.
  Engine::seedRandom(77);
  tick();
  EXPECT_FALSE(timed()->isActive());
  EXPECT_NEAR(timed()->getCountdown().getRemaining(), delay, 1.0f);
  EXPECT_GE(delay, 86400.0f);
  EXPECT_LE(delay, 518400.0f);
  EXPECT_FALSE(find("start_bonus_action")) << "its message is removed";
  EXPECT_EQ(center->getMessageCount(), 0);
  EXPECT_EQ(state().getIntValue("is_active_bonus_action", 0), 1) << "stored at the next save";
  manager().save();
  // Milliseconds are added first and cut to seconds last: a clock of 1700010800000 and a delay of
  // 100000.5 s give 1700110800.
  EXPECT_EQ(storedEnd("bonus_action_countdown"),
            long((clock() + std::int64_t(delay * 1000)) / 1000));

  // Closed while scheduled, opened after the planned start: the first frame
  // starts it again, and the message center shows one message for it.
  m_manager.reset();
  delete center;
  state().saveGame();
  restart();
  auto* again = new cMessageCenter();
  clock() += std::int64_t(delay * 1000) + 2000;
  tick();
  EXPECT_TRUE(timed()->isActive());
  // A second tick would reveal a message posted twice for the same start.
  tick();
  EXPECT_EQ(again->getMessageCount(), 1);
}

TEST_F(BonusActions, ARestartResumesARunningOffer) {
  start();
  state().setIntValue("finish_missions_count", 5);
  tick();
  const long end = storedEnd("bonus_action_countdown");
  m_manager.reset();
  state().saveGame();
  restart();
  // The hour passes before timed() builds the manager, so the offer is restored from its stored
  // end: 10800 - 3600 leaves 7200 s.
  clock() += 3600 * kSecondMs;
  EXPECT_TRUE(timed()->isActive());
  EXPECT_FALSE(timed()->isWaitingForFirstStart());
  EXPECT_NEAR(timed()->getCountdown().getRemaining(), 7200.0f, 1.0f);
  manager().save();
  // Saving in the middle of a run must not push the end back.
  EXPECT_EQ(storedEnd("bonus_action_countdown"), end);
}

TEST_F(BonusActions, TheBonusTextFillsTimeThenPercentAndCountsDownFromItsTemplate) {
  struct Row {
    const char* percent;
    const wchar_t* templ;
    const wchar_t* shown;
    const wchar_t* secondLater;
  } rows[] = {
      {"30", L"%s left, %d%s", L"03:00:00 left, 30%s", L"02:59:59 left, 30%s"},
      {"12.5", L"only %d", L"only %d", L"only %d"},
      {"12.5", L"%d then %s", L"12.5 then 03:00:00", L"12.5 then 02:59:59"},
  };
  for (const Row& row : rows) {
    writeData("actions/actions.xml", std::string("<r><a tag=\"bonusaction\"><action percent=\"") +
                                         row.percent + "\"/></a></r>");
    start();
    state().setIntValue("finish_missions_count", 5);
    tick();
    const std::string textNode = "<t string=\"\"/>";
    Engine::cXML node(textNode.data(), textNode.size());
    guiText text(1, &node);
    text.setText(row.templ);
    fillBonusActionText(&text, timed());
    EXPECT_EQ(text.getText(), row.shown);
    clock() += 1000;
    // The text no longer holds its placeholders here, so this works only because the template is
    // remembered apart from the shown text.
    fillBonusActionText(&text, timed());
    EXPECT_EQ(text.getText(), row.secondLater) << "the template stays";
    m_manager.reset();
    stop();
    clock() -= 1000;  // the next row's offer runs from the same start
  }
}

TEST_F(BonusActions, RepeatedDefeatsStartTheDefenceOfferAtMostOncePerPeriod) {
  start();
  state().setIntValue("continuos_defeat_count", 4);
  manager().onMissionOver(0);
  EXPECT_FALSE(defence()->isActive()) << "the count must match exactly";

  state().setIntValue("continuos_defeat_count", 3);
  manager().onMissionOver(0);
  EXPECT_TRUE(defence()->isActive());
  EXPECT_NEAR(defence()->getCountdown().getRemaining(), 3600.0f, 1.0f);
  EXPECT_EQ(reportsWith("start_game_action", "action_id=effective_defense;"), 1);
  EXPECT_TRUE(find("start_effective_defense_action"));
  EXPECT_EQ(storedEnd("bonus_effective_defence_countdown"), -12345) << "nothing until save";
  frame();
  frame();
  EXPECT_EQ(balloonText(), L"Defence x1.5");

  state().m_tournamentBattle = true;
  EXPECT_FALSE(defence()->isActive()) << "not in a tournament battle";
  state().m_tournamentBattle = false;

  // The defeat count is still 3, yet this call only ends the run and does not start another.
  manager().onMissionOver(0);
  EXPECT_FALSE(defence()->isActive()) << "a run lasts until the next mission's end";
  frame();
  EXPECT_FALSE(find("start_effective_defense_action"));
  // Half of the 3600 s period, which counts from the start of the run and not from its end.
  clock() += 1800 * kSecondMs;
  manager().onMissionOver(0);
  EXPECT_FALSE(defence()->isActive()) << "cooling";
  manager().save();
  // The next defence() builds a new manager, so the 1800 s left must come from what save() stored.
  m_manager.reset();
  EXPECT_NEAR(defence()->getCountdown().getRemaining(), 1800.0f, 1.0f) << "restored";
  clock() += 1800 * kSecondMs;
  manager().onMissionOver(0);
  EXPECT_TRUE(defence()->isActive());
}

TEST_F(BonusActions, RemovingAnOfferDropsItsBalloonsAndAShownOneStopsCallingIt) {
  start();
  state().setIntValue("finish_missions_count", 5);
  state().setIntValue("continuos_defeat_count", 3);
  tick();                      // the timed offer's balloon shows
  manager().onMissionOver(0);  // the defence offer's balloon waits
  tick();
  ASSERT_EQ(getNotifications()->getQueueSize(), 1u);
  const std::wstring shown = balloonText();
  // Removal waits for the next update: the offer is still found until the tick below.
  manager().removeAction(kBonusActionEffectiveDefence);
  manager().removeAction(kBonusActionHappyHours);  // no such offer: nothing
  EXPECT_TRUE(defence());
  tick();
  EXPECT_FALSE(defence());
  EXPECT_EQ(getNotifications()->getQueueSize(), 0u);
  m_manager.reset();
  // A balloon still tied to its offer would now show one second less, so an unchanged text proves
  // the tie is cut.
  clock() += 1000;
  for (int i = 0; i < 10; ++i) frame();  // under the sanitizer: no call into the gone offer
  EXPECT_EQ(balloonText(), shown);
}

}  // namespace
}  // namespace eventstest
