// The battle's keys on the keyboard device, as a player presses and holds
// them: Space pauses and resumes, "1" plays at normal speed, "2" fast (each
// also on the number pad), a key acts once per press however long it is
// held, and the back key opens the in-game menu, where the battle's keys do
// nothing.

#include <gtest/gtest.h>

#include <cstdint>

#include "BattleInPlay.h"
#include "Platform/pfInput.h"
#include "Platform/pfWindow.h"

namespace {

// Scan codes of the keyboard device.
constexpr std::uint8_t kSpaceKey = 57, kOneKey = 2, kTwoKey = 3, kPadOneKey = 79, kPadTwoKey = 80;

struct KeyCase {
  const char* name;
  std::uint8_t key;
  bool paused, speedUp;            // before
  bool pausedAfter, speedUpAfter;  // after one press
};

using BattleKeys = BattleInPlay;

TEST_F(BattleKeys, EachKeySetsPauseAndSpeedOnItsPress) {
  const KeyCase cases[] = {
      {"Space resumes", kSpaceKey, true, false, false, false},
      {"Space pauses", kSpaceKey, false, true, true, false},
      {"1 resumes at normal speed", kOneKey, true, false, false, false},
      {"1 ends the speed-up", kOneKey, false, true, false, false},
      {"pad 1 ends the speed-up", kPadOneKey, false, true, false, false},
      {"2 resumes fast", kTwoKey, true, false, false, true},
      {"pad 2 speeds up", kPadTwoKey, false, false, false, true},
  };
  cGameState* s = state();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    game()->setPause(c.paused);
    game()->setSpeedUp(c.speedUp);
    m_game->step(2);
    ASSERT_EQ(s->m_paused, c.paused);
    ASSERT_EQ(s->m_speedUp, c.speedUp);
    m_game->tapKey(c.key);
    EXPECT_EQ(s->m_paused, c.pausedAfter);
    EXPECT_EQ(s->m_speedUp, c.speedUpAfter);
    EXPECT_EQ(game()->getState(), cGame::kPlaying);
  }
}

TEST_F(BattleKeys, AHeldKeyActsOnceAndEachNewPressActsAgain) {
  cGameState* s = state();
  ASSERT_TRUE(s->m_paused);
  m_game->holdKey(kSpaceKey);
  m_game->step(30);
  EXPECT_FALSE(s->m_paused) << "holding Space toggled more than once";
  m_game->releaseKey(kSpaceKey);
  m_game->step(2);
  EXPECT_FALSE(s->m_paused);
  // The fast speed really runs: six fixed steps a frame.
  m_game->holdKey(kTwoKey);
  m_game->step(1);
  const float before = game()->getWorld()->getWaveElapsedTime();
  m_game->step(10);
  m_game->releaseKey(kTwoKey);
  EXPECT_TRUE(s->m_speedUp);
  EXPECT_NEAR(game()->getWorld()->getWaveElapsedTime() - before, 10 * 6 * cGame::kStep, 0.2f);
  m_game->tapKey(kSpaceKey);
  m_game->tapKey(kSpaceKey);
  EXPECT_FALSE(s->m_paused) << "two presses are two toggles";
  EXPECT_FALSE(s->m_speedUp) << "pausing in between ended the speed-up";
}

TEST_F(BattleKeys, TheBackKeyOpensTheMenuWhereTheBattleKeysRest) {
  cGameState* s = state();
  game()->setPause(false);
  m_game->step(2);
  m_game->tapKey(pf::SCAN_ESCAPE, pf::VKEY_ESCAPE);
  ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
  auto resume = m_game->findWidget("game/in_game_menu.xml", "btnright");
  ASSERT_TRUE(resume && resume->visible);
  for (std::uint8_t key : {kSpaceKey, kTwoKey, kOneKey}) m_game->tapKey(key);
  EXPECT_FALSE(s->m_paused);
  EXPECT_FALSE(s->m_speedUp);
  EXPECT_EQ(game()->getState(), cGame::kInGameMenu);
  // Back again is the menu's "Resume".
  m_game->tapKey(pf::SCAN_ESCAPE, pf::VKEY_ESCAPE);
  m_game->step(2);
  EXPECT_EQ(game()->getState(), cGame::kPlaying);
  EXPECT_FALSE(game()->hasOpenDialog());
}

}  // namespace
