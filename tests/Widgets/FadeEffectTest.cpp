// The screen fade: its timing and curves, its restart rules, durations that
// leave no time, and the overlay drawn over a white screen through the real
// OpenGL backend.
#include <cmath>

#include "Gfx/render/gfxRenderer.h"
#include "Widgets/cFadeEffect.h"
#include "WidgetsFixture.h"

namespace {

class FadeEffectTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override { releaseScreenFade(); }
  void TearDown() override {
    releaseScreenFade();
    WidgetsFixture::TearDown();
  }
  static void steps(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) updateScreenFade(dt);
  }
  // Draws the fade over a white screen; the red channel of the middle pixel.
  int whiteScreenThroughFade() {
    m_renderer->beginFrame();
    m_renderer->clear(1, 1, 1, 1);
    m_renderer->applyViewTransform();
    drawScreenFade();
    m_renderer->endFrame();
    const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
    // The whole screen is covered alike: the corners read as the middle.
    EXPECT_EQ(frame.at(0, 0), frame.at(512, 384));
    EXPECT_EQ(frame.at(1023, 767), frame.at(512, 384));
    return int((frame.at(512, 384) >> 16) & 0xFF);
  }
};

TEST_F(FadeEffectTest, AFadeOutOverASecondDarkensAWhiteScreenAlongTheSine) {
  if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
  EXPECT_FALSE(isScreenFadeFinished());
  EXPECT_EQ(whiteScreenThroughFade(), 255);  // nothing before the first fade

  startScreenFadeOut(1.0f, 0.9f);
  steps(30);
  EXPECT_NEAR(getScreenFadeAlpha(), 0.9f * std::sin(3.14159265f / 4), 1e-4f);  // 0.636
  EXPECT_NEAR(whiteScreenThroughFade(), 93, 2);
  EXPECT_FALSE(isScreenFadeFinished());

  int stepsToEnd = 0;
  while (!isScreenFadeFinished() && stepsToEnd < 100) {
    updateScreenFade(1.0f / 60.0f);
    ++stepsToEnd;
  }
  EXPECT_GE(stepsToEnd, 30);
  EXPECT_LE(stepsToEnd, 31);
  // Covered: the overlay stays at the maximum alpha.
  EXPECT_NEAR(getScreenFadeAlpha(), 0.9f, 1e-6f);
  EXPECT_NEAR(whiteScreenThroughFade(), 26, 2);
  steps(60);
  EXPECT_NEAR(getScreenFadeAlpha(), 0.9f, 1e-6f);

  // A fade-in from covered starts again at full cover and clears the screen.
  startScreenFadeIn(1.0f);
  EXPECT_FALSE(isScreenFadeFinished());
  EXPECT_NEAR(getScreenFadeAlpha(), 0.9f, 1e-6f);
  int clearing = 0;
  while (!isScreenFadeFinished() && clearing < 100) {
    updateScreenFade(1.0f / 60.0f);
    ++clearing;
  }
  EXPECT_GE(clearing, 60);
  EXPECT_LE(clearing, 61);
  EXPECT_FALSE(isScreenFadeVisible());
  EXPECT_EQ(whiteScreenThroughFade(), 255);
}

class FadeTimingTest : public FadeEffectTest {
 protected:
  void SetUp() override {
    FadeEffectTest::SetUp();
    startGameWidgets(false);
  }
};

TEST_F(FadeTimingTest, AFadeInDuringAFadeOutKeepsProgressAndTakesTheCosine) {
  startScreenFadeOut(1.0f, 0.9f);
  updateScreenFade(0.5f);
  EXPECT_NEAR(getScreenFadeAlpha(), 0.636f, 1e-3f);
  startScreenFadeIn(0.4f);
  EXPECT_NEAR(getScreenFadeAlpha(), 0.264f, 1e-3f);
  // 0.5 progress at 2.5 per second: gone after 0.2 s.
  updateScreenFade(0.19f);
  EXPECT_FALSE(isScreenFadeFinished());
  updateScreenFade(0.02f);
  EXPECT_TRUE(isScreenFadeFinished());
  EXPECT_EQ(getScreenFadeAlpha(), 0.0f);
}

TEST_F(FadeTimingTest, StartsFromRestJumpToTheirBeginningAndRunningFadesKeepTheirPlace) {
  // A fade-out on a covered screen uncovers it and covers it again.
  startScreenFadeOut(1.0f, 0.5f);
  updateScreenFade(1.5f);
  ASSERT_TRUE(isScreenFadeFinished());
  startScreenFadeOut(1.0f, 0.8f);
  EXPECT_EQ(getScreenFadeAlpha(), 0.0f);
  EXPECT_FALSE(isScreenFadeFinished());
  updateScreenFade(0.25f);
  // A second fade-out while running keeps the progress, takes the new maximum.
  startScreenFadeOut(2.0f, 0.4f);
  EXPECT_NEAR(getScreenFadeAlpha(), 0.4f * std::sin(1.5707964f * 0.25f), 1e-5f);

  // A fade-in on an uncovered screen covers it at once with the kept maximum.
  releaseScreenFade();
  startScreenFadeOut(1.0f, 0.7f);
  startScreenFadeIn(1.0f);
  updateScreenFade(2.0f);
  ASSERT_TRUE(isScreenFadeFinished());
  startScreenFadeIn(1.0f);
  EXPECT_NEAR(getScreenFadeAlpha(), 0.7f, 1e-6f);
}

TEST_F(FadeTimingTest, DurationsThatLeaveNoTimeEndTheFadeAtOnce) {
  for (float seconds : {0.0f, -1.0f}) {
    releaseScreenFade();
    startScreenFadeOut(seconds, 0.9f);
    EXPECT_TRUE(isScreenFadeFinished()) << seconds;
    EXPECT_NEAR(getScreenFadeAlpha(), 0.9f, 1e-6f);
    updateScreenFade(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(getScreenFadeAlpha()));
    EXPECT_NEAR(getScreenFadeAlpha(), 0.9f, 1e-6f);

    startScreenFadeIn(seconds);
    EXPECT_TRUE(isScreenFadeFinished());
    EXPECT_EQ(getScreenFadeAlpha(), 0.0f);
    updateScreenFade(1.0f / 60.0f);
    EXPECT_TRUE(isScreenFadeFinished());
    EXPECT_FALSE(isScreenFadeVisible());
  }
}

class FadeWithoutLayoutTest : public FadeEffectTest {};

TEST_F(FadeWithoutLayoutTest, DrawsNothingButKeepsTime) {
  m_withoutFiles.insert("common/fadeeffect.xml");
  if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
  startScreenFadeOut(1.0f, 0.9f);
  steps(30);
  EXPECT_EQ(whiteScreenThroughFade(), 255);
  steps(31);
  EXPECT_TRUE(isScreenFadeFinished());
}

}  // namespace
