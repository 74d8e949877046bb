// The battle dialogs drawn from their shipped layouts at 1024 x 768 through
// the real OpenGL backend: centred, their texts written, the award of the
// result over its empty place. With GAME_SCREENSHOT_DIR set, each frame is
// also written there as a PPM picture for a person to look at.
#include <cstdlib>
#include <fstream>
#include <string>

#include "BattleUiFixture.h"
#include "Battle/hud/cBonusDialog.h"
#include "Battle/hud/cGameOver.h"
#include "Battle/hud/cNextMission.h"
#include "Battle/hud/cRateMe.h"
#include "Events/cEventManager.h"
#include "Widgets/cAnimatedText.h"

namespace {

class BattleDialogsPixelTest : public battleuitest::BattleUiFixture {
 protected:
  void SetUp() override {
    if (!startBattleUi(true)) GTEST_SKIP() << "no OpenGL context here";
  }
  // Draws the dialog over a grass-coloured screen.
  test::BackBuffer shoot(cDialog& dialog, const char* name) {
    m_renderer->beginFrame();
    m_renderer->clear(0.42f, 0.54f, 0.23f, 1);
    m_renderer->applyViewTransform();
    dialog.draw();
    m_renderer->endFrame();
    test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
      std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
      out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
      for (std::uint32_t p : frame.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
      }
    }
    return frame;
  }
  // Pixels of the rectangle darker than 0x60 in every channel (ink), or
  // light ones (paper text on olive) with `light`.
  static int textPixels(const test::BackBuffer& frame, int x0, int y0, int x1, int y1,
                        bool light = false) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = frame.at(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        count += light ? (r > 0xD0 && g > 0xC0 && b > 0x90) : (r < 0x60 && g < 0x60 && b < 0x60);
      }
    return count;
  }
  // The panel lies at (x, y, w, h): its edges differ from the screen, the
  // pixels just outside it are the screen.
  static void expectPanel(const test::BackBuffer& frame, int x, int y, int w, int h) {
    const std::uint32_t screen = frame.at(2, 2);
    EXPECT_FALSE(test::nearColor(frame.at(x + 4, y + h / 2), screen, 8));
    EXPECT_FALSE(test::nearColor(frame.at(x + w - 4, y + h / 2), screen, 8));
    EXPECT_TRUE(test::nearColor(frame.at(x - 4, y + h / 2), screen, 0));
    EXPECT_TRUE(test::nearColor(frame.at(x + w + 3, y + h / 2), screen, 0));
  }
};

TEST_F(BattleDialogsPixelTest, BonusAndRateMeShowTheirTextsAndButtons) {
  cBonusDialog bonus;
  bonus.show(true);
  const test::BackBuffer bonusFrame = shoot(bonus, "bonus");
  expectPanel(bonusFrame, 272, 224, 480, 320);
  EXPECT_GT(textPixels(bonusFrame, 272 + 56, 224 + 120, 272 + 424, 224 + 216), 300);
  EXPECT_GT(textPixels(bonusFrame, 272 + 64, 224 + 248, 272 + 224, 224 + 296), 100)
      << "the caption of the bonus button";

  cEventManager events;
  cRateMe rateMe;
  rateMe.show(true);
  ASSERT_TRUE(rateMe.isShown());
  const test::BackBuffer rateFrame = shoot(rateMe, "rateme");
  expectPanel(rateFrame, 272, 208, 480, 352);
  EXPECT_GT(textPixels(rateFrame, 272 + 56, 208 + 64, 272 + 424, 208 + 176), 300);
  for (int x : {64, 256})
    EXPECT_GT(textPixels(rateFrame, 272 + x + 16, 208 + 272, 272 + x + 144, 208 + 320, true), 60)
        << "caption of the button at " << x;
}

TEST_F(BattleDialogsPixelTest, GameOverShowsTheMissionOverItsText) {
  gameState().m_currentMission = 2;
  cGameOver over;
  over.show(true);
  const test::BackBuffer frame = shoot(over, "game_over");
  expectPanel(frame, 272, 224, 480, 320);
  EXPECT_GT(textPixels(frame, 272 + 120, 224 + 72, 272 + 360, 224 + 112), 150) << "Mission 3";
  EXPECT_GT(textPixels(frame, 272 + 56, 224 + 120, 272 + 424, 224 + 200), 300);
}

TEST_F(BattleDialogsPixelTest, NextMissionShowsTheAwardScoresAndStatistics) {
  cNextMission next;
  cMissionResult result;
  result.m_missionScore = 340;
  result.m_worldScore = 1260;
  result.m_missionStars = 3;
  result.m_missionNumber = 4;
  next.setResult(4, result);
  next.show(true);
  const std::int32_t labels[] = {cNextMission::kKilledId, cNextMission::kBuiltId,
                                 cNextMission::kSpentId, cNextMission::kSavedId};
  const int values[] = {57, 6, 1450, 18};
  for (int i = 0; i < 4; ++i)
    next.showCountStep(labels[i], next.statisticCounter(labels[i]), values[i]);
  for (int i = 0; i < 40; ++i) next.update(0.1f);
  const test::BackBuffer frame = shoot(next, "next_mission");
  expectPanel(frame, 224, 128, 576, 512);
  // The gold medal over its empty place: bright yellow in the disc.
  const std::uint32_t disc = frame.at(224 + 48 + 56, 128 + 92 + 86);
  EXPECT_GT(int((disc >> 16) & 0xFF), 0xC0);
  EXPECT_GT(int((disc >> 8) & 0xFF), 0x90);
  EXPECT_LT(int(disc & 0xFF), 0x90);
  // Labels and their numbers on the paper, statistics lines on the inset.
  EXPECT_GT(textPixels(frame, 224 + 200, 128 + 108, 224 + 520, 128 + 216), 500);
  EXPECT_GT(textPixels(frame, 224 + 64, 128 + 296, 224 + 512, 128 + 430, true), 600);
}

}  // namespace
