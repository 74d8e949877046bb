// The rate-me prompt with the real events manager over a profile: the counts
// that bring it up, the three answers (each posts "rateme" once, and only
// "yes" grants the offer's reward), the reports, the layout built on each
// showing and let go on hiding, and no prompt at all once answered or without
// an events manager.
#include <memory>
#include <string>

#include "Battle/hud/cRateMe.h"
#include "BattleUiFixture.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Widgets/BackKey.h"

namespace {

// Button centres of the shipped layout, from the panel's top-left corner.
constexpr float kRateYesX = 240, kRateYesY = 224;
// "later" and "no" sit in one row, so they share the Y value.
constexpr float kRateLaterX = 144, kRateNoX = 336, kRateBottomY = 296;

class RateMeTest : public battleuitest::BattleUiFixture {
 protected:
  void SetUp() override {
    // This offer is where the 25 stars in the "yes" row of the answers test come from.
    writeData("bank/free_page.xml",
              "<free_page><free_actions><rateme amount=\"25\" coldown=\"0\" reward_type=\"stars\"/>"
              "</free_actions></free_page>");
    ASSERT_TRUE(startBattleUi());
    m_events = std::make_unique<cEventManager>();
  }
  void TearDown() override {
    // The manager is made after the battle UI starts and dropped before it is torn down, so it
    // never outlives the fixture it runs on.
    m_events.reset();
    BattleUiFixture::TearDown();
  }
  int rateMeEvents() const {
    int count = 0;
    for (const auto& entry : m_events->getEvents())
      count += entry.second->getUniqueName() == cRateMe::kEventName;
    return count;
  }

  std::unique_ptr<cEventManager> m_events;
};

TEST_F(RateMeTest, ThePromptComesAtItsCountsOnly) {
  struct Row {
    int top, second, completed;
    bool shown;
  };
  // The third and fifth rows differ only in the completed count: 15 brings the prompt up, 14 does
  // not.
  const Row rows[] = {{2, 0, 5, true},  {1, 4, 9, true},   {0, 0, 15, true},
                      {3, 1, 10, false}, {0, 0, 14, false}, {4, 1, 16, true}};
  // The reports must carry this stored 12, not the row's completed count, which runs from 5 to 16.
  gameState().setIntValue("finish_missions_count", 12);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.top) + "," + std::to_string(row.second) + "," +
                 std::to_string(row.completed));
    // A new prompt for each row, so one that is still showing cannot affect the next row.
    cRateMe prompt;
    prompt.showIfDue(row.top, row.second, row.completed);
    EXPECT_EQ(prompt.isShown(), row.shown);
    EXPECT_EQ(prompt.isLoaded(), row.shown) << "the layout comes with the showing";
  }
  // Four rows are due, so exactly four reports: the two refused rows must not add one.
  EXPECT_EQ(reportsNamed("show_ratenow"),
            std::vector<std::string>(4, "mission_count=12;"));
}

TEST_F(RateMeTest, EachAnswerPostsTheEventOnceAndOnlyYesGrantsTheReward) {
  struct Row {
    const char* action;
    float x, y;  // x < 0: the back key
    bool done;
    int stars;   // granted
    int rateMeNo;
  };
  // The back key counts as "later": the event is posted but stays not done, and neither stars nor
  // rateme_no change. "yes" and "no" both finish the event, and only "no" sets rateme_no.
  const Row rows[] = {{"yes", kRateYesX, kRateYesY, true, 25, 0},
                      {"later", kRateLaterX, kRateBottomY, false, 0, 0},
                      {"no", kRateNoX, kRateBottomY, true, 0, 1},
                      {"later", -1, 0, false, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.action) + (row.x < 0 ? " (back key)" : ""));
    // Each row starts with no events, no stars and no reports, so the single event and single
    // report found below can only come from this row's answer.
    m_events->removeAll(false);
    gameState().setIntValue("rateme_no", 0);
    gameState().setStars(0);
    m_reports->reports.clear();
    cRateMe prompt;
    prompt.show(true);
    ASSERT_TRUE(prompt.isLoaded()) << m_log;
    if (row.x < 0) {
      setBackRequested(true);
      beginFrame();
      EXPECT_TRUE(prompt.update(0.016f));
    } else {
      EXPECT_TRUE(clickDialog(prompt, row.x, row.y));
    }
    EXPECT_FALSE(prompt.isShown());
    EXPECT_FALSE(prompt.isLoaded()) << "hiding lets the widgets go";
    EXPECT_EQ(reportsNamed("tap_ratenow"), std::vector<std::string>{std::string("action=") + row.action + ";"});
    // The done flag, stars and rateme_no are read after one manager tick.
    m_events->update(0.016f);
    EXPECT_EQ(rateMeEvents(), 1);
    cEventInfo* event = m_events->findEvent(cRateMe::kEventName);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->isDone(), row.done);
    EXPECT_EQ(gameState().getStars(), row.stars);
    EXPECT_EQ(gameState().getIntValue("rateme_no", 0), row.rateMeNo);

    // Answered once: never again.
    prompt.showIfDue(2, 3, 15);
    // A direct show is refused as well as a due one. This also holds for "later", whose event is
    // not done, so being answered is what counts, not being done.
    prompt.show(true);
    EXPECT_FALSE(prompt.isShown());
    // Still one: the two refused showings send no report.
    EXPECT_EQ(reportsNamed("show_ratenow").size(), 1u);
  }
}

TEST_F(RateMeTest, ShowingAgainRebuildsTheLayoutAndAPressWithoutAnAnswerPostsOnly) {
  cRateMe prompt;
  prompt.show(true);
  ASSERT_NE(prompt.findGuiObject(cRateMe::kNeverId), nullptr);
  ASSERT_NE(prompt.findGuiObject(cRateMe::kMessageId), nullptr);
  prompt.show(false);
  // The lookup by id fails after hiding, so the widgets are really released and not just made
  // invisible.
  EXPECT_EQ(prompt.findGuiObject(cRateMe::kNeverId), nullptr);
  setBackRequested(true);
  EXPECT_FALSE(prompt.update(0.016f)) << "hidden: the back key is not taken";
  // The request must be cleared before the next showing, or the prompt could take it as a "later"
  // answer.
  setBackRequested(false);
  prompt.show(true);
  EXPECT_NE(prompt.findGuiObject(cRateMe::kNeverId), nullptr) << "built again";
  // The message text is no answer: clicking it changes nothing.
  EXPECT_FALSE(clickDialog(prompt, 240, 120));
  EXPECT_TRUE(prompt.isShown());
  // Covers the whole test: neither hiding with show(false) nor the stray click counts as an
  // answer.
  EXPECT_EQ(rateMeEvents(), 0);
}

TEST_F(RateMeTest, WithoutAnEventsManagerThePromptDoesNothing) {
  // Drops the manager made in SetUp; the second reset in TearDown is harmless on an empty pointer.
  m_events.reset();
  cRateMe prompt;
  prompt.showIfDue(2, 0, 0);
  prompt.show(true);
  EXPECT_FALSE(prompt.isShown());
  EXPECT_TRUE(reportsNamed("show_ratenow").empty());
  setBackRequested(true);
  // The back key is left for others, as nothing is showing.
  EXPECT_FALSE(prompt.update(0.016f));
  setBackRequested(false);
}

}  // namespace
