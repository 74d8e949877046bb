// The counting text: counting up and down with its rounding, restarts and
// immediate values, speeds that leave no time, the glow, and the glow seen on
// screen through the real OpenGL backend.
#include <memory>

#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "Widgets/cAnimatedText.h"
#include "WidgetsFixture.h"

namespace {

class AnimatedTextTest : public widgetstest::WidgetsFixture {
 protected:
  std::unique_ptr<cAnimatedText> text(const std::string& attributes) {
    auto doc = xml(R"(<t font="fonts/main.font" texture="fonts/main.png" localized="0" )" +
                   attributes + "/>");
    return std::make_unique<cAnimatedText>(1, doc.get());
  }
};

class AnimatedTextCountTest : public AnimatedTextTest {
 protected:
  void SetUp() override { startGameWidgets(false); }
};

TEST_F(AnimatedTextCountTest, CountsUpOverItsSpeedAndClampsAtTheTarget) {
  auto money = text(R"(speed="2" string_before="$")");
  money->setValue(100, false);
  EXPECT_EQ(money->getText(), L"");  // nothing changes before the next update
  money->update(1.0f);
  EXPECT_EQ(money->getText(), L"$50");
  EXPECT_FALSE(money->isFinished());
  money->update(1.5f);
  EXPECT_EQ(money->getCurrentValue(), 100.0f);
  EXPECT_EQ(money->getText(), L"$100");
  EXPECT_TRUE(money->isFinished());
  // Idle: updates leave the text alone.
  money->setText(L"kept");
  money->update(1.0f);
  EXPECT_EQ(money->getText(), L"$kept");
}

TEST_F(AnimatedTextCountTest, CountingDownShowsTheValueRoundedUpAndFinishesOnTruncation) {
  auto lives = text("");
  lives->setValue(10, true);
  lives->setValue(0, false);
  lives->update(0.95f);
  EXPECT_NEAR(lives->getCurrentValue(), 0.5f, 1e-5f);
  EXPECT_EQ(lives->getText(), L"1");
  EXPECT_TRUE(lives->isFinished());

  struct Row {
    int from;
    float elapsed;
    const wchar_t* shown;
  };
  // 9.01 shows 10; -2.5 shows -2.
  for (const Row& row : {Row{0, 0.901f, L"10"}, Row{0, -0.25f, L"-2"}}) {
    auto t = text("");
    t->setValue(row.from, true);
    t->setValue(10, false);  // 10 per second
    t->update(row.elapsed);
    EXPECT_EQ(t->getText(), row.shown);
  }
}

TEST_F(AnimatedTextCountTest, ANewTargetRestartsTheCountAndImmediateValuesStopIt) {
  auto score = text("");
  score->setValue(100, false);
  score->update(0.5f);
  EXPECT_EQ(score->getText(), L"50");
  score->setValue(100, false);  // same target: the count goes on unchanged
  score->update(0.25f);
  EXPECT_EQ(score->getText(), L"75");
  score->setValue(175, false);  // from ceil(75) to 175 in one second
  score->update(0.5f);
  EXPECT_EQ(score->getText(), L"125");
  score->setValue(7, true);
  EXPECT_EQ(score->getText(), L"7");
  EXPECT_TRUE(score->isFinished());
  score->update(1.0f);
  EXPECT_EQ(score->getText(), L"7");
}

TEST_F(AnimatedTextCountTest, ASpeedThatLeavesNoTimeSetsTheValueAtOnce) {
  for (const char* speed : {"0", "-1"}) {
    auto t = text(std::string("speed=\"") + speed + "\"");
    t->setValue(40, false);
    EXPECT_EQ(t->getText(), L"40") << speed;
    EXPECT_TRUE(t->isFinished());
    t->update(0.016f);
    EXPECT_EQ(t->getText(), L"40");
  }
}

TEST_F(AnimatedTextCountTest, ATargetAlreadyShownFinishesInsteadOfWaitingForever) {
  auto t = text("");
  t->setValue(10, false);
  t->update(0.901f);  // 9.01, shown as 10
  t->setValue(12, false);
  t->setValue(10, false);  // back to a target the text already shows
  t->update(0.016f);
  EXPECT_TRUE(t->isFinished());
  EXPECT_EQ(t->getText(), L"10");
}

TEST_F(AnimatedTextCountTest, TheGlowRunsWithoutACountAndOnlyItsOwnerSwitchesIt) {
  auto t = text("");
  ASSERT_NE(t->getGlow(), nullptr);
  EXPECT_FALSE(t->getGlow()->isEnabled());
  EXPECT_EQ(t->getGlow()->m_g, 0.9f);
  t->setValue(5, false);
  t->update(2.0f);
  EXPECT_FALSE(t->getGlow()->isEnabled());
  t->setGlowEnabled(true);
  t->setGlowColor(1.0f, 0.0f, 0.0f);
  t->setText(L"kept");
  t->update(0.5f);
  EXPECT_GT(t->getGlow()->getPhase(), 0.0f);
  EXPECT_EQ(t->getText(), L"kept");
  EXPECT_EQ(t->getGlow()->m_r, 1.0f);

  // Built by name from a missing child: no font, no glow, and nothing fails.
  auto parent = xml("<p/>");
  cAnimatedText missing(2, parent.get(), "money");
  EXPECT_EQ(missing.getGlow(), nullptr);
  EXPECT_EQ(missing.getSpeed(), 1.0f);
  missing.setGlowEnabled(true);
  missing.setGlowColor(1, 1, 1);
  missing.setValue(3, false);
  missing.update(2.0f);
  missing.draw();
  EXPECT_TRUE(missing.isFinished());
  Engine::cVector2 at(9, 9);
  missing.getTextPosition(&at);
  EXPECT_EQ(at, Engine::cVector2(0, 0));

  // Built by name from a present child: its speed and a glow.
  auto withChild =
      xml(R"(<p><money font="fonts/main.font" texture="fonts/main.png" speed="3"/></p>)");
  cAnimatedText named(3, withChild.get(), "money");
  EXPECT_EQ(named.getSpeed(), 3.0f);
  EXPECT_NE(named.getGlow(), nullptr);
}

TEST_F(AnimatedTextTest, TheGlowShowsOnScreen) {
  if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
  // Dark grey digits: the green glow lifts them visibly.
  auto t = text(R"(position="100,100" align="1" color="FF404040")");
  t->setValue(888, true);
  auto litGreen = [&](bool glow) {
    t->setGlowEnabled(glow);
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    t->draw();
    m_renderer->endFrame();
    const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
    int maxGreen = 0, lit = 0;
    for (int y = 60; y < 110; ++y)
      for (int x = 95; x < 160; ++x) {
        const int g = (frame.at(x, y) >> 8) & 0xFF;
        maxGreen = std::max(maxGreen, g);
        lit += g > 0;
      }
    EXPECT_GT(lit, 50);  // the digits are there either way
    return maxGreen;
  };
  const int plain = litGreen(false);
  const int glowing = litGreen(true);
  EXPECT_NEAR(plain, 0x40, 4);
  // At switch-on the glow adds half of 0.9 green: about 115 more.
  EXPECT_GT(glowing, plain + 80);
}

}  // namespace
