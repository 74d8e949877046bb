// The shipped mission-over screen at 1024 x 768 through the real OpenGL
// backend, at the end of a won and of a lost mission: the medals won stand
// in their places, the others stay empty, the mission selector shows only
// after a defeat. With GAME_SCREENSHOT_DIR set, each frame is also written
// there as a PPM picture for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GlPixelDevice.h"
#include "MissionOverFixture.h"
#include "Widgets/cAnimatedText.h"

namespace {

class MissionOverPixelTest : public missionovertest::MissionOverFixture {
 protected:
  void SetUp() override {
    for (const char* name :
         {"game/mission_over.xml", "atlases/medals.png", "fonts/large.font", "fonts/large.png",
          "particles/particles.atlas", "particles/heart_burst.xml", "particles/medal_burst.xml",
          "particles/heart_trail.xml", "particles/heart_trail_pale.xml", "particles/star_trail.xml",
          "particles/medal_glint.xml", "particles/particles.xml"})
      copyBundled(name);
    writeData("game/mission_score_ranges.xml",
              test::readFile(test::sourceDir() + "/data/game/mission_score_ranges.xml"));
    writeData("game/worlds.xml", test::readFile(test::sourceDir() + "/data/game/worlds.xml"));
    resetParticleHooks();
    if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
    m_particles = std::make_unique<cExplodingManager>();
    m_reports = std::make_unique<test::FakeReportSystem>();
    newGameState();
  }
  // Plays the result to its end and draws the screen over a grass-green field.
  test::BackBuffer shoot(cMissionOver& screen, const cMissionResult& result, const char* name) {
    screen.showResult(result);
    screen.show(true);
    runToEnd(screen);
    for (int i = 0; i < 12; ++i) frame(screen);  // let the counters and effects settle
    m_renderer->beginFrame();
    m_renderer->clear(0.42f, 0.54f, 0.23f, 1);
    m_renderer->applyViewTransform();
    screen.draw();
    m_particles->flushParticles();
    m_renderer->endFrame();
    test::BackBuffer shot = test::readBackBuffer(m_graphics->getDevice(), 1024);
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
      std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
      out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
      for (std::uint32_t p : shot.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
      }
    }
    return shot;
  }
  // Bright and warm: red well above blue (bronze, gold, the amber fill).
  static bool warm(std::uint32_t p) {
    return int((p >> 16) & 0xFF) > 150 && int((p >> 16) & 0xFF) > int(p & 0xFF) + 40;
  }
  // Light and grey: silver.
  static bool silvery(std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 150 && b >= r - 20 && std::abs(r - g) < 40;
  }
  // Dark: the empty place.
  static bool dark(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
  }
};

TEST_F(MissionOverPixelTest, AWonMissionShowsItsMedalsAndStars) {
  cMissionOver screen;
  cMissionResult result;
  result.m_lives = 85;  // bronze (49) and silver (30), 6 hearts towards gold
  result.m_previousState = 1;
  result.m_scoreRank = 3;
  result.m_missionNumber = 2;
  result.m_worldTitle = "world.1.title";
  const int available[3] = {10, 5, 5}, remaining[3] = {0, 0, 5};
  for (int i = 0; i < 3; ++i) {
    result.m_availableStars[i] = available[i];
    result.m_remainingStars[i] = remaining[i];
  }
  result.m_starsEarned = 15;
  const test::BackBuffer shot = shoot(screen, result, "mission_over_victory");
  EXPECT_TRUE(warm(shot.at(330, 390))) << std::hex << shot.at(330, 390);     // bronze disc
  EXPECT_TRUE(silvery(shot.at(490, 390))) << std::hex << shot.at(490, 390);  // silver disc
  EXPECT_TRUE(dark(shot.at(650, 320))) << std::hex << shot.at(650, 320);     // gold still empty
  EXPECT_FALSE(screen.findGuiObject(cMissionOver::kMissionSelectorId)->isVisible());
  EXPECT_EQ(screen.getAwardCounter()->getText(), L"+15");
}

TEST_F(MissionOverPixelTest, ALostMissionKeepsEarlierMedalsAndOffersTheMissions) {
  cMissionOver screen;
  cMissionResult result;
  result.m_lives = 0;
  result.m_previousState = 2;  // bronze from an earlier win
  result.m_missionNumber = 2;
  result.m_worldTitle = "world.1.title";
  const int available[3] = {0, 5, 5}, remaining[3] = {0, 3, 5};
  for (int i = 0; i < 3; ++i) {
    result.m_availableStars[i] = available[i];
    result.m_remainingStars[i] = remaining[i];
  }
  result.m_starsEarned = 2;
  const test::BackBuffer shot = shoot(screen, result, "mission_over_defeat");
  EXPECT_TRUE(warm(shot.at(330, 390))) << std::hex << shot.at(330, 390);
  EXPECT_TRUE(dark(shot.at(490, 320))) << std::hex << shot.at(490, 320);
  EXPECT_TRUE(screen.findGuiObject(cMissionOver::kMissionSelectorId)->isVisible());
  EXPECT_EQ(screen.getAwardCounter()->getText(), L"+2");
}

}  // namespace
