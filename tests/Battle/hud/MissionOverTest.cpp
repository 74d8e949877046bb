// The mission-over show played frame by frame over real services: medals
// filled by hearts, stars flown to the award counter, skips, buttons and the
// bookkeeping at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Battle/cFlyingPath.h"
#include "Battle/cMedalObject.h"
#include "Engine/TextUtils.h"
#include "Events/Bonus/cBonusActionBase.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "MissionOverFixture.h"
#include "Widgets/cAnimatedText.h"

namespace {

using missionovertest::MissionOverFixture;

// A small screen: untextured medal places 40 x 60 at 160 px spacing, texts in
// the bundled font counting over 0.1 s, a medal's hearts over 1 s after a
// 0.5 s pause, and three buttons at the bottom.
std::string screenLayout(const std::string& animation = "time_for_medal='1' waiting_time='0.5'") {
  auto button = [](const char* name, int x) {
    const std::string at = "position='" + std::to_string(x) + ",700'";
    return std::string("<") + name +
           "><button><out texture='gui/button_out.png' rect='0,0,32,32' " + at +
           "/><pressed texture='gui/button_pressed.png' rect='0,0,32,32' " + at + "/></button></" +
           name + ">";
  };
  auto text = [](const char* name, const char* at) {
    return std::string("<") + name +
           " font='fonts/main.font' texture='fonts/main.png' speed='0.1' " + "position='" + at +
           "'/>";
  };
  auto back = [](const char* name, int x) {
    return std::string("<") + name + " rect='0,0,40,60' color='FFF5A623' position='" +
           std::to_string(x) + ",200'/>";
  };
  return "<mission_over>"
         "<animation_effect " +
         animation +
         "/>"
         "<flying_heart_effect name='heart' flying_time='0.3'><start_position position='50,50'/>"
         "<finish_position position='120,230'/></flying_heart_effect>"
         "<fake_flying_heart_effect name='heart' flying_time='0.3'>"
         "<finish_position position='300,300'/></fake_flying_heart_effect>"
         "<award_increment_effect name='star' flying_time='0.3'>"
         "<start_position position='120,230'/><finish_position position='900,50'/>"
         "</award_increment_effect>" +
         button("btnleft", 100) + button("btnright", 300) + button("btnmissionselector", 500) +
         text("aware", "900,60") + text("lives", "60,60") + text("first_stars", "120,300") +
         text("second_stars", "280,300") + text("third_stars", "440,300") +
         back("first_medal_back", 100) + back("second_medal_back", 260) +
         back("third_medal_back", 420) +
         "<first_medal rect='0,0,40,60' position='100,200'/>"
         "<second_medal rect='0,0,40,60' position='260,200'/>"
         "<third_medal rect='0,0,40,60' position='420,200'/>"
         "<title font='fonts/main.font' texture='fonts/main.png' position='512,40'>"
         "<victory string='Won'/><defeat string='Lost'/></title>"
         "<social_messages><without_medal string='Mission %s of %s held'/>"
         "<first_medal string='One medal in mission %s of %s'/>"
         "<second_medal string='Two medals: %s'/><third_medal string='Three'/>"
         "</social_messages>"
         "</mission_over>";
}

cMissionResult victory(int lives, int available, int remaining) {
  cMissionResult r;
  r.m_lives = lives;
  r.m_previousState = 1;
  r.m_scoreRank = 2;
  r.m_missionNumber = 3;
  r.m_worldTitle = "world.1.title";
  for (int i = 0; i < 3; ++i) {
    r.m_availableStars[i] = available;
    r.m_remainingStars[i] = remaining;
  }
  r.m_starsEarned = 3 * (available - remaining);
  return r;
}

class MissionOverTest : public MissionOverFixture {
 protected:
  void SetUp() override {
    writeData("game/mission_over.xml", screenLayout());
    // Timed offers, for the tests that make them.
    writeData("actions/actions.xml",
              "<r><o tag=\"effective_defence\"><condition repeat_mission_count=\"3\" "
              "period=\"3600\"/><action bonus_money_multiplier=\"2\"/></o></r>");
    startScreenServices();
  }
  cAnimatedText* starsText(cMissionOver& screen, int medal) {
    return dynamic_cast<cAnimatedText*>(screen.findGuiObject(cMissionOver::kFirstStarsId + medal));
  }
  guiImage* back(cMissionOver& screen, int medal) {
    return dynamic_cast<guiImage*>(screen.findGuiObject(cMissionOver::kFirstBackId + medal));
  }
  // The shown height of a medal place, in texture pixels.
  float filledHeight(cMissionOver& screen, int medal) {
    cRect rect;
    back(screen, medal)->getSprite()->getTextureRect(&rect);
    return rect.bottom;
  }
  static int countEffects(const cMissionOver& screen, const char* name) {
    return static_cast<int>(std::count_if(screen.getEffects().begin(), screen.getEffects().end(),
                                          [&](cEmitter* e) { return e->getName() == name; }));
  }
};

TEST_F(MissionOverTest, HeartsFillTheMedalsInTurnAndReachedMedalsAppear) {
  struct Row {
    int lives;
    bool shown[3];
    float filled[3];  // height of each place at the end (60 = full)
  } rows[] = {
      // 3 fill the first, 2 of 3 go into the second (the fill rises as
      // (2/3)^5), none into the third.
      {5, {true, false, false}, {60.0f, 60.0f * 0.131687f, 0.0f}},
      {10, {true, true, true}, {60.0f, 60.0f, 60.0f}},
      {2, {false, false, false}, {60.0f * 0.131687f, 0.0f, 0.0f}},
  };
  cMissionOver screen;
  for (const Row& row : rows) {
    screen.showResult(victory(row.lives, 2, 1));
    screen.show(true);
    const int frames = runToEnd(screen);
    ASSERT_EQ(screen.getState(), cMissionOver::kFinished) << row.lives;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(screen.getMedal(i)->isVisible(), row.shown[i]) << row.lives << " medal " << i;
      // The fill runs smoothly between hearts and may end a frame's worth
      // past the last heart.
      EXPECT_NEAR(filledHeight(screen, i), row.filled[i], 2.5f) << row.lives << " medal " << i;
      // A reached medal hides its stars text; the others show what is left.
      EXPECT_EQ(starsText(screen, i)->isVisible(), !row.shown[i]) << row.lives;
    }
    EXPECT_EQ(screen.getLivesCounter()->getTargetValue(), 0) << row.lives;
    EXPECT_EQ(screen.getAwardTotal(), 3) << row.lives;  // one star from each medal
    EXPECT_EQ(countEffects(screen, "medal_appearing"),
              static_cast<int>(std::count(row.shown, row.shown + 3, true)))
        << row.lives;
    EXPECT_EQ(countEffects(screen, "heart-exlp"), 1) << row.lives;
    // Each medal: a 0.5 s pause, its hearts within 1 s, the star flight.
    EXPECT_GT(frames, 3 * 10) << row.lives;
    EXPECT_LT(frames, 250) << row.lives;
  }
}

TEST_F(MissionOverTest, HeartsFlyOnlyIntoMedalsWithStarsAndStarsFlyOnlyWhenTaken) {
  cMissionOver screen;
  cMissionResult result = victory(10, 2, 2);  // nothing taken from the medals
  result.m_availableStars[1] = 0;             // the second gives nothing any more
  result.m_remainingStars[1] = 0;
  result.m_starsEarned = 0;
  screen.showResult(result);
  screen.show(true);
  EXPECT_FALSE(starsText(screen, 1)->isVisible());
  bool heartFlew[3] = {}, fakeFlew[3] = {}, starFlew = false;
  while (screen.getState() != cMissionOver::kFinished) {
    frame(screen);
    const int medal = std::min(screen.getMedalIndex(), 2);
    heartFlew[medal] |= screen.getHeartPath()->isFlying();
    fakeFlew[medal] |= screen.getFakeHeartPath()->isFlying();
    starFlew |= screen.getAwardPath()->isFlying();
  }
  EXPECT_TRUE(heartFlew[0]);
  EXPECT_FALSE(fakeFlew[0]);
  EXPECT_TRUE(fakeFlew[1]);  // no stars: the fake heart
  EXPECT_FALSE(heartFlew[1]);
  EXPECT_TRUE(heartFlew[2]);
  EXPECT_FALSE(starFlew);
  // Medals with stars keep their number on show; the one without gets no
  // appearance during the show.
  EXPECT_TRUE(screen.getMedal(0)->isVisible());
  EXPECT_FALSE(screen.getMedal(1)->isVisible());
  EXPECT_EQ(countEffects(screen, "medal_appearing"), 2);
  EXPECT_EQ(screen.getAwardTotal(), 0);
}

TEST_F(MissionOverTest, ADefeatFliesNoHeartsShowsTheSelectorAndStillCountsItsAward) {
  cMissionOver screen;
  cMissionResult result = victory(0, 3, 2);
  result.m_lives = 0;
  screen.showResult(result);
  screen.show(true);
  EXPECT_EQ(std::string(cMissionOver::getResultReason(result)), "defeat");
  EXPECT_TRUE(screen.findGuiObject(cMissionOver::kMissionSelectorId)->isVisible());
  EXPECT_EQ(dynamic_cast<guiText*>(screen.findGuiObject(cMissionOver::kTitleId))->getText(),
            L"Lost");
  int frames = 0;
  while (screen.getState() != cMissionOver::kFinished && frames < 1000) {
    frame(screen);
    ++frames;
    EXPECT_FALSE(screen.getHeartPath()->isFlying());
    EXPECT_FALSE(screen.getFakeHeartPath()->isFlying());
  }
  // Three pauses of 0.5 s and three short star flights.
  EXPECT_GE(frames, 30);
  EXPECT_LT(frames, 120);
  EXPECT_EQ(screen.getAwardTotal(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(screen.getMedal(i)->isVisible());
  EXPECT_EQ(m_reports->lines().front(), "end play_mission world_mission_id=4_2 reason=defeat");
}

TEST_F(MissionOverTest, AClickShowsTheFinalPictureAtOnce) {
  cMissionOver screen;
  cMissionResult result = victory(5, 2, 1);
  result.m_starsEarned = 7;
  screen.showResult(result);
  screen.show(true);
  for (int i = 0; i < 25; ++i) frame(screen);  // into the first medal's count
  ASSERT_EQ(screen.getState(), cMissionOver::kCountingMedal);
  m_pointer->press(700, 500);
  frame(screen);
  m_pointer->release();
  frame(screen);
  EXPECT_EQ(screen.getState(), cMissionOver::kClosing);
  EXPECT_EQ(screen.getAwardCounter()->getTargetValue(), 7);
  EXPECT_EQ(screen.getAwardCounter()->getCurrentValue(), 7.0f);
  EXPECT_EQ(screen.getLivesCounter()->getCurrentValue(), 0.0f);
  EXPECT_TRUE(screen.getMedal(0)->isVisible());
  EXPECT_FALSE(screen.getMedal(1)->isVisible());
  // The second place shows the 2 hearts left over, from its laid-out place.
  EXPECT_NEAR(filledHeight(screen, 1), 60.0f * 0.131687f, 0.05f);
  EXPECT_NEAR(back(screen, 1)->getPosition().y, 200.0f + 60.0f * (1.0f - 0.131687f), 0.05f);
  EXPECT_NEAR(filledHeight(screen, 0), 60.0f, 0.01f);
  EXPECT_FLOAT_EQ(back(screen, 0)->getPosition().y, 200.0f);
  frame(screen);
  EXPECT_EQ(screen.getState(), cMissionOver::kFinished);
}

TEST_F(MissionOverTest, TheEndNotesRepeatedDefeatsAtTheSameMission) {
  struct Row {
    int lives;
    int mission;  // mission number of the result
    int world;    // world index of the running battle
    int count;
  } rows[] = {{0, 3, 0, 1}, {0, 3, 0, 2}, {0, 3, 0, 3}, {0, 2, 0, 1},
              {0, 2, 1, 1}, {4, 2, 1, 0}, {0, 2, 1, 1}};
  cMissionOver screen;
  for (const Row& row : rows) {
    m_state->m_currentWorld = row.world;
    cMissionResult result = victory(row.lives, 1, 1);
    result.m_missionNumber = row.mission;
    screen.showResult(result);
    screen.show(true);
    runToEnd(screen);
    EXPECT_EQ(m_state->getIntValue("continuos_defeat_count", -1), row.count)
        << row.mission << " " << row.world;
    EXPECT_EQ(m_state->getIntValue("prev_mission", -1), row.mission);
    EXPECT_EQ(m_state->getIntValue("prev_world", -1), getWorldNumber(row.world));
  }
  // A stored count at the top of its range (an edited profile) stays there.
  m_state->setIntValue("continuos_defeat_count", INT_MAX);
  cMissionResult again = victory(0, 1, 1);
  again.m_missionNumber = 2;  // the last row's mission, lost once more
  screen.showResult(again);
  screen.show(true);
  runToEnd(screen);
  EXPECT_EQ(m_state->getIntValue("continuos_defeat_count", -1), INT_MAX);
}

// What the button handlers saw.
struct MissionOverCalls {
  int left = 0, right = 0, selector = 0;
  cMissionOver* screen = nullptr;
  int stateAtCall = -1;
  int defeatsAtCall = -1;
};

void noteMissionOverCall(int MissionOverCalls::*counter, void* data) {
  auto* c = static_cast<MissionOverCalls*>(data);
  ++(c->*counter);
  c->stateAtCall = c->screen->getState();
  c->defeatsAtCall = cGameState::getInstance()->getIntValue("continuos_defeat_count", -1);
  EXPECT_FALSE(c->screen->isShown());
}

// With timed offers made, the third defeat in a row at one mission starts
// the effective-defence offer when the screen ends.
TEST_F(MissionOverTest, TheThirdDefeatInARowStartsTheDefenceOffer) {
  cBonusActionManager offers;
  cMissionOver screen;
  for (bool started : {false, false, true}) {
    cMissionResult result = victory(0, 1, 1);
    result.m_missionNumber = 3;
    screen.showResult(result);
    screen.show(true);
    runToEnd(screen);
    EXPECT_EQ(offers.getAction(kBonusActionEffectiveDefence)->isActive(), started)
        << m_state->getIntValue("continuos_defeat_count", -1);
  }
}

TEST_F(MissionOverTest, AReleasedButtonFinishesTheShowOnceThenRunsItsHandler) {
  MissionOverCalls calls;
  cMissionOver screen;
  calls.screen = &screen;
  screen.setLeftButtonHandler([](void* d) { noteMissionOverCall(&MissionOverCalls::left, d); },
                              &calls);
  screen.setRightButtonHandler([](void* d) { noteMissionOverCall(&MissionOverCalls::right, d); },
                               &calls);
  screen.setMissionSelectorHandler(
      [](void* d) { noteMissionOverCall(&MissionOverCalls::selector, d); }, &calls);
  struct Row {
    int x;  // the button's place
    int* counter;
  } rows[] = {{516, &calls.selector}, {116, &calls.left}, {316, &calls.right}};
  int defeats = 0;
  for (const Row& row : rows) {
    cMissionResult result = victory(0, 2, 1);
    screen.showResult(result);  // a defeat: the selector shows
    screen.show(true);
    for (int i = 0; i < 5; ++i) frame(screen);  // early in the show
    m_pointer->press(row.x, 716);
    frame(screen);
    m_pointer->release();
    const int before = *row.counter;
    EXPECT_TRUE(frame(screen)) << row.x;
    ++defeats;
    EXPECT_EQ(*row.counter, before + 1) << row.x;
    EXPECT_EQ(screen.getState(), cMissionOver::kFinished) << row.x;
    EXPECT_FALSE(screen.isShown()) << row.x;
    EXPECT_EQ(m_state->getIntValue("continuos_defeat_count", -1), defeats) << row.x;
    // Hidden, it no longer runs: the bookkeeping stays as it is.
    frame(screen);
    EXPECT_EQ(m_state->getIntValue("continuos_defeat_count", -1), defeats) << row.x;
  }
  EXPECT_EQ(calls.stateAtCall, cMissionOver::kFinished);
  EXPECT_EQ(calls.defeatsAtCall, 3);
}

TEST_F(MissionOverTest, AHandlerMayDeleteTheScreen) {
  auto* screen = new cMissionOver();
  screen->setRightButtonHandler([](void* d) { delete static_cast<cMissionOver*>(d); }, screen);
  screen->showResult(victory(5, 2, 1));
  screen->show(true);
  runToEnd(*screen);
  m_pointer->press(316, 716);
  frame(*screen);
  m_pointer->release();
  beginFrame();
  EXPECT_TRUE(screen->update(0.05f));  // deletes it; nothing touched after
  EXPECT_EQ(cMissionOver::getCurrent(), nullptr);
}

TEST_F(MissionOverTest, MedalsWonBeforeShowFromTheStart) {
  cMissionOver screen;
  for (int previous : {0, 1, 2, 3, 4, 5, 6}) {
    cMissionResult result = victory(1, 1, 1);
    result.m_previousState = previous;
    screen.showResult(result);
    EXPECT_EQ(screen.getMedal(0)->isVisible(), previous >= 2 && previous <= 4) << previous;
    EXPECT_EQ(screen.getMedal(1)->isVisible(), previous == 3 || previous == 4) << previous;
    EXPECT_EQ(screen.getMedal(2)->isVisible(), previous == 4) << previous;
    const char* reasons[] = {"0", "0", "1", "2", "3", "0", "0"};
    EXPECT_STREQ(cMissionOver::getResultReason(result), reasons[previous]) << previous;
  }
}

TEST_F(MissionOverTest, ShareTextsAwardsAndPostsCreditOncePerResult) {
  cMissionOver screen;
  struct Row {
    int earned;
    int award;
    int rank;
    const char* text;
  } rows[] = {{25, 2, 2, "One medal in mission 3 of Border Fields"},
              {14, 1, 1, "Mission 3 of Border Fields held"},
              {0, 1, 3, "Two medals: 3"},
              {40, 4, 4, "Three"},
              {10, 1, 7, "Mission 3 of Border Fields held"}};
  for (const Row& row : rows) {
    cMissionResult result = victory(3, 1, 1);
    result.m_starsEarned = row.earned;
    result.m_scoreRank = row.rank;
    screen.showResult(result);
    EXPECT_EQ(cMissionOver::getShareAward(), row.award) << row.earned;
    EXPECT_EQ(screen.getFacebookShareText(), row.text) << row.rank;
    EXPECT_EQ(screen.getTwitterShareText(), row.text) << row.rank;
  }

  // A title holding a placeholder is shown as it is.
  cMissionResult odd = victory(3, 1, 1);
  odd.m_worldTitle = "%s %d";
  odd.m_scoreRank = 1;
  screen.showResult(odd);
  EXPECT_EQ(screen.getFacebookShareText(), "Mission 3 of %s %d held");

  m_state->setStars(10);
  screen.showResult(victory(3, 1, 1));  // award 1
  m_reports->reports.clear();
  cMissionOver::onFacebookPosted(false);
  cMissionOver::onFacebookPosted(true);
  cMissionOver::onFacebookPosted(true);
  cMissionOver::onTwitterPosted(true);
  EXPECT_EQ(m_state->getStars(), 12);
  EXPECT_EQ(screen.getAwardTotal(), 2);
  EXPECT_EQ(m_reports->lines(),
            (std::vector<std::string>{
                "post_facebook", "tap_post_facebook_result_mission result_mission=0",
                "post_twitter", "tap_post_twitter_result_mission result_mission=0"}));
  // A new result may be shared again.
  screen.showResult(victory(3, 1, 1));
  cMissionOver::onTwitterPosted(true);
  EXPECT_EQ(m_state->getStars(), 13);
}

class MissionOverLayoutTest : public MissionOverFixture {};

TEST_F(MissionOverLayoutTest, ThresholdsAndTimesThatWouldStallTheShowAreMended) {
  struct Row {
    const char* ranges;
    const char* animation;
    int thresholds[3];
    float medalTime;
  } rows[] = {
      // Widths 0 and below count as one heart; no ranges at all too.
      {"<r><a value_min='0' value_max='0'/><a value_min='5' value_max='4'/>"
       "<a value_min='5' value_max='1'/><a value_min='9' value_max='6'/></r>",
       "time_for_medal='0' waiting_time='0.1'",
       {1, 1, 1},
       1.0f},
      {"<r/>", "time_for_medal='-2'", {1, 1, 1}, 1.0f},
      {missionovertest::kRanges, "time_for_medal='0.4'", {3, 3, 4}, 0.4f},
  };
  // Files are found by the names present when the file manager starts; a
  // rewritten file is read again once the resource manager forgets it.
  writeData("game/mission_over.xml", screenLayout());
  startScreenServices();
  for (const Row& row : rows) {
    writeData("game/mission_over.xml", screenLayout(row.animation));
    writeData("game/mission_score_ranges.xml", row.ranges);
    m_resources->dropResource("game/mission_over.xml");
    m_resources->dropResource("game/mission_score_ranges.xml");
    newGameState();
    {
      cMissionOver screen;
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen.getThreshold(i), row.thresholds[i]) << row.ranges;
      EXPECT_FLOAT_EQ(screen.getMedalTime(), row.medalTime) << row.animation;
      screen.showResult(victory(6, 1, 0));
      screen.show(true);
      runToEnd(screen);
      EXPECT_EQ(screen.getState(), cMissionOver::kFinished) << row.animation;
      EXPECT_EQ(screen.getAwardTotal(), 3) << row.animation;
    }
  }
}

TEST_F(MissionOverLayoutTest, WithoutItsLayoutTheScreenStillEndsItsShow) {
  startScreenServices();
  cMissionOver screen;
  EXPECT_NE(m_log.find("(EE) cMissionOver: file 'game/mission_over.xml' not found"),
            std::string::npos);
  screen.showResult(victory(5, 2, 1));
  screen.show(true);
  runToEnd(screen);
  EXPECT_EQ(screen.getState(), cMissionOver::kFinished);
  screen.draw();
}

// Every mission of the bundled campaign (its start lives and awards), at
// every number of lives it can end with, a first finish: with the bundled
// grades and caption, the medals that fill up are the ones the caption names
// for those lives and the ones the rank earns; every life left goes into a
// medal (the lives counter ends at 0); the award counter ends at the stars
// the finish earns, and a medal not reached still shows what it holds.
TEST_F(MissionOverLayoutTest, TheBundledGradesFillTheMedalsTheRankEarns) {
  writeData("game/mission_over.xml",
            screenLayout().insert(std::string("<mission_over>").size(),
                                   "<hint font='fonts/main.font' texture='fonts/main.png' "
                                   "localized='1' string='missionover.hint' position='512,600'/>"));
  startScreenServices(test::readFile(test::sourceDir() + "/data/game/mission_score_ranges.xml"));
  cMissionOver screen;
  auto* hint = dynamic_cast<guiText*>(screen.findGuiObject(cMissionOver::kHintId));
  ASSERT_NE(hint, nullptr);
  std::vector<int> caption;
  const std::string hintText = Engine::wideToUtf8(hint->getText());
  const std::regex number("[0-9]+");
  for (std::sregex_iterator it(hintText.begin(), hintText.end(), number), end; it != end; ++it)
    caption.push_back(std::stoi(it->str()));
  ASSERT_EQ(caption.size(), 3u) << hintText;
  EXPECT_EQ(hintText.find('%'), std::string::npos) << hintText;

  // The bundled missions: the worlds' files, each mission's lives and awards.
  const std::string worlds = test::readFile(test::sourceDir() + "/data/game/worlds.xml");
  const std::regex worldPath("<world [^>]*? path=\"([^\"]+)\"");
  const std::regex mission("<mission [^>]*lives=\"([0-9]+)\" money_finish=\"([0-9 ,]+)\"");
  int missions = 0;
  for (std::sregex_iterator w(worlds.begin(), worlds.end(), worldPath), end; w != end; ++w) {
    const std::string file = test::readFile(test::sourceDir() + "/data/" + (*w)[1].str());
    for (std::sregex_iterator m(file.begin(), file.end(), mission); m != end; ++m) {
      ++missions;
      const int startLives = std::stoi((*m)[1].str());
      std::vector<int> e;
      const std::string awards = (*m)[2].str();
      for (std::sregex_iterator v(awards.begin(), awards.end(), number); v != end; ++v)
        e.push_back(std::stoi(v->str()));
      ASSERT_GE(e.size(), 5u) << awards;
      EXPECT_GE(startLives, caption[2]) << (*w)[1] << ": gold out of reach";
      for (int lives = 0; lives <= startLives; ++lives) {
        SCOPED_TRACE((*w)[1].str() + " mission " + std::to_string(missions) + ", " +
                     std::to_string(lives) + " lives");
        const int rank = lives > 0 ? m_state->getScoreRank(lives) : 0;
        const int improved[5] = {e[4], e[3], e[2], e[2] + e[1], e[2] + e[1] + e[0]};
        cMissionResult result;
        result.m_lives = lives;
        result.m_previousState = 1;
        result.m_scoreRank = rank;
        result.m_missionNumber = 1;
        result.m_starsEarned = std::min(improved[rank], e[0] + e[1] + e[2]);
        const int available[3] = {e[2], e[1], e[0]};
        int left = result.m_starsEarned;
        for (int i = 0; i < 3; ++i) {
          result.m_availableStars[i] = available[i];
          result.m_remainingStars[i] = available[i] - std::min(available[i], left);
          left -= available[i] - result.m_remainingStars[i];
        }
        screen.showResult(result);
        screen.show(true);
        runToEnd(screen, 0.1f);
        int medals = 0;
        for (int i = 0; i < 3; ++i) {
          const bool shown = screen.getMedal(i)->isVisible();
          medals += shown ? 1 : 0;
          EXPECT_EQ(shown, lives >= caption[std::size_t(i)]) << "medal " << i;
          if (!shown && result.m_availableStars[i] != 0) {
            EXPECT_EQ(dynamic_cast<cAnimatedText*>(
                          screen.findGuiObject(cMissionOver::kFirstStarsId + i))->getText(),
                      std::to_wstring(result.m_remainingStars[i]))
                << "medal " << i;
          }
        }
        EXPECT_EQ(medals, std::max(rank - 1, 0)) << "rank " << rank;
        EXPECT_EQ(screen.getAwardTotal(), result.m_starsEarned);
        EXPECT_EQ(screen.getLivesLeftToShow(), 0);
      }
    }
  }
  // Each mission of the files was read (none skipped by the pattern).
  const std::vector<int> bundled = test::bundledMissionCounts();
  EXPECT_EQ(missions, std::accumulate(bundled.begin(), bundled.end(), 0));
  EXPECT_EQ(screen.getThreshold(0) + screen.getThreshold(1) + screen.getThreshold(2), caption[2]);
}

}  // namespace
