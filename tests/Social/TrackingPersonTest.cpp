// The next-friend tracking panel over the tournament manager's score table:
// who is chased as the battle score grows (the table F1 900, F2 500, the
// player 300, F3 100), the bar's width against the full bar, ties and the
// first place, an empty table, and a panel whose layout element is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/cXML.h"
#include "Gfx/sprite/gfxWebSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Social/tournament/cTrackingPerson.h"
#include "TournamentFixture.h"

namespace {

using socialtest::TournamentFixture;

const std::string kPanelLayout =
    "<root><tracker anchor=\"0\" position=\"700,20\">"
    "<avatar_person rect=\"0,0,48,48\" position=\"0,0\"/>"
    "<avatar_frame rect=\"0,0,56,56\" position=\"-4,-4\"/>"
    "<player_score font=\"fonts/main.font\" texture=\"fonts/main.png\" position=\"60,30\"/>"
    "<progress_bar_background rect=\"0,0,200,20\" position=\"60,40\"/>"
    "<progress_bar_overlay rect=\"0,0,200,20\" position=\"60,40\"/>"
    "</tracker></root>";

class TrackingPersonTest : public TournamentFixture {
 protected:
  void SetUp() override {
    TournamentFixture::SetUp();
    startTournament();
    manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "me", "Me", "", "me.png"));
    manager().setFriends({socialUserRecord(socialUserRecord::kDelivered, "F1", "One", "", "f1.png"),
                          socialUserRecord(socialUserRecord::kDelivered, "F2", "Two", "", "f2.png"),
                          socialUserRecord(socialUserRecord::kDelivered, "F3", "Three", "", "f3.png")});
    m_layout = std::make_unique<Engine::cXML>(kPanelLayout.data(), kPanelLayout.size());
    m_panel = std::make_unique<cTrackingPerson>(m_layout.get(), "tracker");
    ASSERT_TRUE(m_panel->isBuilt());
  }
  void TearDown() override {
    m_panel.reset();
    m_layout.reset();
    TournamentFixture::TearDown();
  }
  float barShare() {
    cRect bar;
    m_panel->getOverlay()->getTextureRect(&bar);
    return bar.right / m_panel->getFullOverlayRect().right;
  }

  std::unique_ptr<Engine::cXML> m_layout;
  std::unique_ptr<cTrackingPerson> m_panel;
};

TEST_F(TrackingPersonTest, ChasesTheNextParticipantAboveAsTheScoreGrows) {
  manager().updateScores({{"F1", 900}, {"F2", 500}, {"me", 300}, {"F3", 100}});
  EXPECT_FLOAT_EQ(m_panel->getFullOverlayRect().right, 200.0f);
  m_panel->startTracking();
  EXPECT_EQ(m_panel->getTargetIndex(), 1);
  EXPECT_EQ(m_panel->getTargetScore(), 500);
  EXPECT_FLOAT_EQ(barShare(), 0.0f);

  struct Step {
    int score;
    int targetIndex, targetScore;
    float bar;
  };
  const Step steps[] = {
      {250, 1, 500, 0.5f},
      {500, 1, 500, 1.0f},  // equal is not passed; the bar is exactly full
      {600, 0, 900, 600.0f / 900.0f},
      {600, 0, 900, 600.0f / 900.0f},  // the same score again changes nothing
      {901, -1, 900, 1.0f},
      {950, -1, 900, 1.0f},
  };
  for (const Step& s : steps) {
    m_panel->setPlayerScore(s.score);
    EXPECT_EQ(m_panel->getTargetIndex(), s.targetIndex) << s.score;
    EXPECT_EQ(m_panel->getTargetScore(), s.targetScore) << s.score;
    EXPECT_NEAR(barShare(), s.bar, 1e-5f) << s.score;
    EXPECT_EQ(m_panel->getPlayerScore(), s.score);
  }
  // The bar is drawn by its texture rectangle: its displayed width follows.
  EXPECT_EQ(m_panel->getOverlay()->getDisplayedWidth(), 200);
  m_panel->draw();

  // A new battle starts empty again.
  m_panel->startTracking();
  EXPECT_EQ(m_panel->getTargetIndex(), 1);
  EXPECT_EQ(m_panel->getPlayerScore(), 0);
  EXPECT_EQ(m_panel->getOverlay()->getDisplayedWidth(), 0);
}

TEST_F(TrackingPersonTest, AFirstPlayerChasesItsOwnEntry) {
  manager().updateScores({{"me", 800}, {"F1", 700}});
  m_panel->startTracking();
  EXPECT_EQ(m_panel->getTargetIndex(), 0);
  EXPECT_EQ(m_panel->getTargetScore(), 800);
  m_panel->setPlayerScore(801);
  EXPECT_EQ(m_panel->getTargetIndex(), -1);
  EXPECT_FLOAT_EQ(barShare(), 1.0f);

  // Everybody at 0: the first positive score passes them all, target 0, a full bar.
  manager().updateScores({{"me", 0}, {"F1", 0}, {"F2", 0}, {"F3", 0}});
  m_panel->startTracking();
  m_panel->setPlayerScore(5);
  EXPECT_EQ(m_panel->getTargetScore(), 0);
  EXPECT_FLOAT_EQ(barShare(), 1.0f);
}

TEST_F(TrackingPersonTest, AnEmptyTableShowsNoOneAndIgnoresScores) {
  stopTournament();  // no manager: no table
  m_panel->startTracking();
  EXPECT_EQ(m_panel->getTargetScore(), 0);
  EXPECT_TRUE(m_panel->getAvatar()->isShowingPlaceholder());
  m_panel->setPlayerScore(40);
  EXPECT_EQ(m_panel->getPlayerScore(), 0);
}

TEST_F(TrackingPersonTest, APanelWithoutItsElementDrawsNothingAndIgnoresScores) {
  cTrackingPerson missing(m_layout.get(), "no_such_panel");
  EXPECT_FALSE(missing.isBuilt());
  manager().updateScores({{"F1", 900}, {"me", 300}});
  missing.startTracking();
  missing.setPlayerScore(1000);
  missing.draw();
  EXPECT_EQ(missing.getPlayerScore(), 0);
  cTrackingPerson nothing(nullptr, "tracker");
  nothing.draw();
  EXPECT_FALSE(nothing.isBuilt());
}

}  // namespace
