// The victory banners: the fade in, stay and fade out at any frame rate, a
// press that cuts the sequence short, the quiet reset, and the bundled
// banner drawn on the real OpenGL backend.
#include <gtest/gtest.h>

#include "Battle/hud/cBanner.h"
#include "Battle/hud/cCollectHeroTowers.h"
#include "Gui/widgets/guiManager.h"
#include "HudFixture.h"

namespace {

const char* kPlainBanners =
    "<c><mission_over texture=\"hud/banner.png\" rect=\"0,0,640,128\" position=\"192,264\"/>"
    "<management texture=\"hud/banner.png\" rect=\"0,0,640,128\" position=\"192,264\"/></c>";

class BannersTest : public hudtest::HudFixture {
 protected:
  void start(bool pixels = false) {
    copyHudData({"atlases/hud.png", "game/collect_hero_towers.xml"});
    if (!m_bundled) writeData("game/collect_hero_towers.xml", kPlainBanners);
    if (!startBattle(pixels)) GTEST_SKIP() << "no OpenGL context here";
  }
  static std::uint32_t alphaOf(cCollectHeroTowers& banners, int id) {
    return banners.getGui()->getObject(id)->m_color >> 24;
  }
  // Seconds of updates of dt each until the sequence is hidden again.
  static float runToHidden(cCollectHeroTowers& banners, float dt, float* fullAt, float* fadeAt) {
    float t = 0.0f;
    while (banners.getState() != cCollectHeroTowers::kHidden && t < 10.0f) {
      banners.update(dt);
      t += dt;
      if (*fullAt < 0 && banners.getState() == cCollectHeroTowers::kShown) *fullAt = t;
      if (*fadeAt < 0 && banners.getState() == cCollectHeroTowers::kFadingOut) *fadeAt = t;
    }
    return t;
  }
  bool m_bundled = false;
};

TEST_F(BannersTest, DefaultSequenceTakesOneSecondPerPhaseAtAnyFrameRate) {
  start();
  for (float dt : {0.1f, 1.0f / 30.0f, 1.0f / 60.0f}) {
    cCollectHeroTowers banners;
    banners.reset(false);
    EXPECT_TRUE(banners.getGui()->getObject(cCollectHeroTowers::kMissionOverBanner)->m_visible);
    EXPECT_FALSE(banners.getGui()->getObject(cCollectHeroTowers::kManagementBanner)->m_visible);
    float fullAt = -1.0f, fadeAt = -1.0f;
    const float hiddenAt = runToHidden(banners, dt, &fullAt, &fadeAt);
    // Each phase may end one frame late where the frame times add up to a
    // hair under its length.
    EXPECT_NEAR(fullAt, 1.0f, dt + 1e-3f) << dt;
    EXPECT_NEAR(fadeAt, 2.0f, 2 * dt + 1e-3f) << dt;
    EXPECT_NEAR(hiddenAt, 3.0f, 3 * dt + 1e-3f) << dt;
  }
}

TEST_F(BannersTest, APressDuringTheFadeInJumpsToFullAndFadesOutFromThere) {
  start();
  cCollectHeroTowers banners;
  banners.reset(false);
  banners.update(0.5f);
  EXPECT_EQ(alphaOf(banners, 1), 127u);  // alpha 0.5
  m_pointer->press(500, 300);
  banners.update(0.0f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kFadingOut);
  EXPECT_EQ(alphaOf(banners, 1), 255u);
  EXPECT_EQ(banners.getQueueSize(), 0u);
  // Still held during the fade-out: nothing changes.
  banners.update(0.25f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kFadingOut);
  EXPECT_NEAR(banners.getTimer(), 0.75f, 1e-5f);
  m_pointer->release();
  banners.update(0.8f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kHidden);
}

TEST_F(BannersTest, AQuietResetStaysHiddenAndDrawsNothing) {
  start();
  cCollectHeroTowers banners;
  banners.reset(false);
  banners.update(0.5f);
  banners.reset(true);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kHidden);
  banners.update(0.1f);
  beginDraw();
  banners.draw();
  EXPECT_TRUE(endDrawQuads().empty());
}

TEST_F(BannersTest, BundledVictoryBannerShowsItsPictureAndCaption) {
  m_bundled = true;
  start(true);
  copyBundled("atlases/hud.png");
  cCollectHeroTowers banners;
  banners.reset(false);
  banners.update(1.5f);
  beginDraw();
  banners.draw();
  const test::BackBuffer frame = endDrawPixels("hud_banner");
  // The olive field of the banner left of the caption, and the clear screen
  // beside the banner.
  const std::uint32_t field = frame.at(300, 300);
  EXPECT_GT((field >> 8) & 0xFF, (field >> 16) & 0xFF) << std::hex << field;
  EXPECT_TRUE(test::nearColor(frame.at(100, 100), 0xFF334D26, 6)) << std::hex << frame.at(100, 100);
  // The caption's light text in the middle of the banner.
  int light = 0;
  for (int x = 420; x < 604; ++x)
    if (((frame.at(x, 322) >> 16) & 0xFF) > 200) ++light;
  EXPECT_GT(light, 5);
}

}  // namespace
