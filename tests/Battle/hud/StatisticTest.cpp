// The battle's counters: the wave text and its shift on the last wave, the
// money count against the lives jump, and the mid-mission save stream of the
// four battle counters, all over a real layout file and real user files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cWaveInfo.h"
#include "Battle/cSaveReader.h"
#include "Engine/iFile.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiManager.h"
#include "HudFixture.h"
#include "Widgets/cAnimatedText.h"

namespace {

// The tests rely on these numbers: speed 2 is the length of the money count in seconds, and delta
// 4,0 is how far the wave text moves right on the last wave.
const char* kStatLayout =
    "<statistic>"
    "<money font=\"fonts/main.font\" texture=\"fonts/main.png\" position=\"50,30\" speed=\"2\"/>"
    "<lives font=\"fonts/main.font\" texture=\"fonts/main.png\" position=\"200,30\""
    " string_after=\" lives\"/>"
    "<wave font=\"fonts/main.font\" texture=\"fonts/main.png\" position=\"300,30\" delta=\"4,0\"/>"
    "</statistic>";

class StatisticTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    writeData("game/statistic.xml", kStatLayout);
    ASSERT_TRUE(startBattle());
  }
  // Where the wave text's quads start on screen.
  float waveTextLeft(cStatistic& panel) {
    // Only the wave text is drawn between begin and end, so the first quad belongs to its first
    // character.
    beginDraw();
    panel.getWaveInfo()->draw();
    const auto quads = endDrawQuads();
    // EXPECT rather than ASSERT, because ASSERT needs a void function. The -1 below keeps front()
    // from being called on an empty list.
    EXPECT_FALSE(quads.empty());
    return quads.empty() ? -1.0f : quads.front().corner[0].x;
  }
  // The caller owns the returned file. Used as a temporary, it is destroyed at the end of the
  // statement, so a written file is let go before it is opened for reading.
  std::unique_ptr<Engine::iFile> userFile(const char* name, bool write) {
    return std::unique_ptr<Engine::iFile>(write ? m_files->openWrite(name, true)
                                                : m_files->openRead(name));
  }
};

TEST_F(StatisticTest, WaveTextShowsCurrentOverTotalAndShiftsOnTheLastWave) {
  struct Row {
    bool tournament;
    int current, total;
    const wchar_t* text;
    bool shifted;
  };
  // A tournament shows the current wave without the total, yet the total still decides the shift:
  // 4 of 4 shows "4" and moves.
  const Row rows[] = {{false, 3, 5, L"3/5", false},
                      {false, 5, 5, L"5/5", true},
                      {true, 7, 9, L"7", false},
                      {true, 4, 4, L"4", true}};
  cStatistic panel;
  ASSERT_NE(panel.getWaveInfo(), nullptr);
  for (const Row& row : rows) {
    // Changed while the panel is alive, so the choice of text cannot be fixed when the panel is
    // built.
    m_state->m_tournamentBattle = row.tournament;
    // The same first digit on a wave that is not the last one.
    panel.setWave(row.current, row.current + 1);
    // The shift is measured against this reference instead of a fixed screen position. For 5 of 5,
    // "5/6" gives the plain left edge and "5/5" must start 4 to the right of it.
    const float plain = waveTextLeft(panel);
    panel.setWave(row.current, row.total);
    EXPECT_EQ(panel.getWaveInfo()->getText(), row.text) << row.current << "/" << row.total;
    EXPECT_FLOAT_EQ(waveTextLeft(panel), plain + (row.shifted ? 4.0f : 0.0f))
        << row.current << "/" << row.total;
  }
}

TEST_F(StatisticTest, MoneyCountsDownOverSpeedWhileALostLifeShowsAtOnce) {
  // Set before the panel is built: it must show these values at once, without an update or a count
  // up from zero.
  m_state->m_money = 250;
  m_state->m_lives = 20;
  cStatistic panel;
  EXPECT_EQ(panel.getMoneyText()->getText(), L"250");
  // The layout's after-string is dropped: the lives show the bare number.
  EXPECT_EQ(panel.getLivesText()->getText(), L"20");
  m_state->m_money = 100;
  m_state->m_lives = 19;
  panel.update(0.5f);
  EXPECT_EQ(panel.getLivesText()->getText(), L"19");
  // A quarter of the 2-second count: 250 - 150 / 4.
  EXPECT_NEAR(panel.getMoneyText()->getCurrentValue(), 212.5f, 0.5f);
  // 1.5 of the 2 seconds have now passed: 250 - 150 * 3 / 4 = 137.5.
  panel.update(1.0f);
  EXPECT_NEAR(panel.getMoneyText()->getCurrentValue(), 137.5f, 0.5f);
  // A refresh shows the money at once and ends the count.
  panel.refresh();
  EXPECT_EQ(panel.getMoneyText()->getText(), L"100");
  EXPECT_TRUE(panel.getMoneyText()->isFinished());
  // The old count had half a second left; running that time out must not move the number again.
  panel.update(0.5f);
  EXPECT_EQ(panel.getMoneyText()->getText(), L"100");
}

TEST_F(StatisticTest, LivesCounterHidesExceptInATournament) {
  cStatistic panel;
  panel.setShown(false);
  EXPECT_FALSE(panel.getLivesText()->m_visible);
  panel.setShown(true);
  // The flag is looked at when setShown is called, so the same call that hid the lives above now
  // leaves them visible.
  m_state->m_tournamentBattle = true;
  panel.setShown(false);
  EXPECT_TRUE(panel.getLivesText()->m_visible);
}

TEST_F(StatisticTest, SaveAndRestoreGiveBackTheFourCounters) {
  cStatistic panel;
  struct Row {
    int money, spent, lives, killed;
    int restoredMoney;
  };
  // The second row has a debt: money of -5 comes back as 0, while the other three counters return
  // unchanged, including zero lives.
  for (const Row row : {Row{340, 125, 17, 42, 340}, Row{-5, 7, 0, 1, 0}}) {
    m_state->m_money = row.money;
    m_state->m_moneySpent = row.spent;
    m_state->m_lives = row.lives;
    m_state->m_enemiesDestroyed = row.killed;
    panel.save(userFile("stats.bin", true).get());
    // 99 appears in neither row, so a counter that restore skipped would be noticed.
    m_state->m_money = m_state->m_moneySpent = m_state->m_lives = m_state->m_enemiesDestroyed = 99;
    auto in = userFile("stats.bin", false);
    ASSERT_NE(in, nullptr);
    // Checked before restore reads from the file: save must write exactly the declared stream
    // size.
    EXPECT_EQ(in->getSize(), cStatistic::kStreamSize);
    panel.restore(in.get());
    EXPECT_EQ(m_state->m_money, row.restoredMoney);
    EXPECT_EQ(m_state->m_moneySpent, row.spent);
    EXPECT_EQ(m_state->m_lives, row.lives);
    EXPECT_EQ(m_state->m_enemiesDestroyed, row.killed);
  }
}

TEST_F(StatisticTest, AShortStreamChangesNothing) {
  cStatistic panel;
  {
    auto out = userFile("short.bin", true);
    // Three of the four counters, 12 bytes. The values differ from the state set below, so
    // applying even the first of them would show.
    const std::int32_t values[3] = {500, 60, 9};
    out->write(values, sizeof values);
  }
  m_state->m_money = 1;
  m_state->m_moneySpent = 2;
  m_state->m_lives = 3;
  m_state->m_enemiesDestroyed = 4;
  panel.restore(userFile("short.bin", false).get());
  EXPECT_EQ(m_state->m_money, 1);
  EXPECT_EQ(m_state->m_moneySpent, 2);
  EXPECT_EQ(m_state->m_lives, 3);
  EXPECT_EQ(m_state->m_enemiesDestroyed, 4);
  // The save's check refuses the same bytes before anything is applied.
  const std::uint8_t bytes[12] = {};
  cSaveReader shortReader(bytes, sizeof bytes);
  // The refusal may come from check itself or from the reader's state afterwards; a stream is
  // accepted only when both agree.
  EXPECT_FALSE(cStatistic::check(shortReader) && shortReader.ok());
}

TEST_F(StatisticTest, ABackdropInTheLayoutIsDrawnBehindTheCounters) {
  // Replaces the layout from SetUp after the battle has started. This works because the panel
  // reads the file when it is built, so the write must come before the constructor. The money is
  // listed first but has the higher deep value, so the drawing order must follow deep and not the
  // order in the file.
  writeData("game/statistic.xml",
            "<statistic>"
            "<money deep=\"3\" font=\"fonts/main.font\" texture=\"fonts/main.png\""
            " position=\"64,20\"/>"
            "<backdrop deep=\"2\" texture=\"fonts/main.png\" rect=\"0,0,400,56\""
            " position=\"8,8\"/>"
            "</statistic>");
  cStatistic panel;
  ASSERT_NE(panel.getGui(), nullptr);
  ASSERT_NE(panel.getGui()->getObject(cStatistic::kBackdropId), nullptr);
  beginDraw();
  panel.draw();
  const auto quads = endDrawQuads();
  // One quad could be the plate alone; more than one means the money was drawn too.
  ASSERT_GT(quads.size(), 1u);
  // The plate comes first (the numbers are drawn over it) and where it was put.
  float left = 1e9f, top = 1e9f, right = -1e9f;
  // Takes the extremes of all corners, so the test does not depend on the order in which a quad
  // lists them. The plate should span 8 to 408 across.
  for (const auto& corner : quads.front().corner) {
    left = std::min(left, corner.x);
    top = std::min(top, corner.y);
    right = std::max(right, corner.x);
  }
  EXPECT_FLOAT_EQ(left, 8.0f);
  EXPECT_FLOAT_EQ(top, 8.0f);
  EXPECT_FLOAT_EQ(right - left, 400.0f);
}

// Starts the battle without writing game/statistic.xml, so the panel has no layout to load.
class StatisticWithoutLayoutTest : public hudtest::HudFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(startBattle()); }
};

TEST_F(StatisticWithoutLayoutTest, ThePanelOnlyCarriesTheSave) {
  cStatistic panel;
  // With no gui, each call below up to draw must simply do nothing instead of reaching for a
  // missing widget.
  EXPECT_EQ(panel.getGui(), nullptr);
  panel.setWave(2, 5);
  panel.setShown(false);
  panel.update(0.1f);
  panel.refresh();
  panel.draw();
  m_state->m_lives = 12;
  panel.save(std::unique_ptr<Engine::iFile>(m_files->openWrite("alone.bin", true)).get());
  // Zeroed between save and restore, so the 12 can only come back from the file.
  m_state->m_lives = 0;
  panel.restore(std::unique_ptr<Engine::iFile>(m_files->openRead("alone.bin")).get());
  EXPECT_EQ(m_state->m_lives, 12);
}

}  // namespace
