// The loading progress bar over the game's real resources: the bundled layout
// reads and draws at 1024 x 768, the fill follows the progress in whole
// percent, a hidden bar ignores progress and tips, and a bar whose layout is
// missing or broken stays harmless and tries again at its next show.
#include <gtest/gtest.h>

#include "App/ModeMachine.h"
#include "App/cProgressBar.h"
#include "Engine/cRect.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"

namespace progress_bar_test {

using test::GameDriver;

float fillWidth(const cProgressBar& bar) {
  cRect rect;
  bar.getFill()->getTextureRect(&rect);
  return rect.right;
}

std::wstring tipText(const cProgressBar& bar) {
  auto* tip = dynamic_cast<guiText*>(bar.getGui()->getObject(cProgressBar::kTipId));
  return tip ? tip->getText() : L"<no tip>";
}

// The bar draws into a frame of its own, as the resource updater drives it.
test::Screenshot drawnAlone(GameDriver& game, cProgressBar& bar) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  renderer->beginFrame();
  bar.draw();
  renderer->endFrame();
  return game.screenshot();
}

TEST(ProgressBar, TheGameMakesOneBarThatReadsTheBundledLayoutAtItsFirstShow) {
  GameDriver game;
  game.step();
  auto* bar = dynamic_cast<cProgressBar*>(App::getLoadingProgressBar());
  ASSERT_TRUE(bar) << "the first frame makes the game's own bar";
  bar->show(true);
  ASSERT_TRUE(bar->isLoaded());
  EXPECT_GE(bar->getTips().size(), 5u);
  ASSERT_TRUE(bar->getFill() && bar->getFill()->hasTexture());
  EXPECT_FALSE(game.logContains("(WW)")) << "every picture of the layout exists";
}

TEST(ProgressBar, TheFillFollowsTheProgressInWholePercent) {
  GameDriver game;
  game.step();
  cProgressBar bar;
  bar.show(true);
  const float full = fillWidth(bar);
  ASSERT_EQ(full, 256.0f);

  struct Row {
    float progress;
    int percent;
    float width;  // fill rectangle width after the call
  };
  const std::vector<Row> rows = {
      {0.004f, 1, 256.0f * 0.004f}, {0.009f, 1, 256.0f * 0.004f},  // still 1 %: nothing changes
      {0.5f, 50, 128.0f},           {0.25f, 25, 64.0f},            // going back is shown too
      {1.0f, 100, 256.0f},
  };
  for (const Row& row : rows) {
    bar.setProgress(row.progress);
    EXPECT_EQ(bar.getLastPercent(), row.percent) << row.progress;
    EXPECT_FLOAT_EQ(fillWidth(bar), row.width) << row.progress;
  }
  // At 100 % the fill is set on every call, even with the same percentage.
  cRect shrunk(0, 0, 10, 28);
  bar.getFill()->setTextureRect(shrunk);
  bar.setProgress(1.0f);
  EXPECT_FLOAT_EQ(fillWidth(bar), 256.0f);

  // Hidden: progress is ignored and the last percent kept, so the first
  // progress after showing again compares with what was shown before.
  bar.show(false);
  bar.setProgress(0.75f);
  EXPECT_EQ(bar.getLastPercent(), 100);
  bar.show(true);
  bar.setProgress(0.75f);
  EXPECT_EQ(bar.getLastPercent(), 75);
  EXPECT_FLOAT_EQ(fillWidth(bar), 192.0f);
}

TEST(ProgressBar, TipsComeFromTheLayoutAndAreLeftAloneWhileHidden) {
  GameDriver game;
  game.step();
  cProgressBar bar;
  bar.show(true);
  for (int i = 0; i < 20; ++i) {
    bar.showRandomTip();
    const std::wstring shown = tipText(bar);
    EXPECT_NE(std::find(bar.getTips().begin(), bar.getTips().end(), shown), bar.getTips().end());
  }
  bar.setTipText(L"kept");
  bar.show(false);
  bar.showRandomTip();
  bar.setTipText(L"not shown");
  EXPECT_EQ(tipText(bar), L"kept");
}

TEST(ProgressBar, ATipElementWithoutChildrenKeepsTheLayoutText) {
  GameDriver::Options options;
  options.dataFiles = {{"progressbar/progressbar.xml",
                        "<progressbar><tip font=\"fonts/main.font\" texture=\"fonts/main.png\" "
                        "size=\"400,40\"><tip text=\"\"/></tip></progressbar>"}};
  GameDriver game(std::move(options));
  game.step();
  cProgressBar bar;
  bar.show(true);
  EXPECT_TRUE(bar.getTips().empty()) << "a tip without text is skipped";
  bar.setTipText(L"from the layout");
  bar.showRandomTip();
  EXPECT_EQ(tipText(bar), L"from the layout");
}

TEST(ProgressBar, AnEmptyOrBrokenLayoutLeavesABarThatDrawsOnlyTheClear) {
  const std::string layout = "progressbar/progressbar.xml";
  for (const char* file : {"", "<broken"}) {
    GameDriver::Options options;
    options.dataFiles = {{layout, file}};
    GameDriver game(std::move(options));
    game.step();
    cProgressBar bar;
    // Drawn before any show, then shown without a layout: nothing to draw,
    // progress and reload skip the missing sprites.
    drawnAlone(game, bar);
    bar.show(true);
    // A document that does not parse is read as one without any part.
    EXPECT_TRUE(bar.getTips().empty()) << file;
    bar.setProgress(0.5f);
    bar.showRandomTip();
    bar.reloadResources();
    const test::Screenshot shot = drawnAlone(game, bar);
    ASSERT_FALSE(shot.pixels.empty());
    EXPECT_EQ(shot.pixels[shot.pixels.size() / 2], 0xFF000000u) << "the frame is cleared to black";
  }
}

TEST(ProgressBar, TheBundledScreenDrawsTheBarOverAClearedFrame) {
  GameDriver game;
  game.step();
  cProgressBar bar;
  bar.show(true);
  bar.showRandomTip();
  bar.setProgress(0.5f);
  const test::Screenshot half = drawnAlone(game, bar);
  ASSERT_EQ(half.width, 1024u);
  bar.setProgress(1.0f);
  const test::Screenshot full = drawnAlone(game, bar);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    half.savePng(std::string(dir) + "/progressbar.png");

  // Left half of the bar: filled both times; right half: only when full.
  const auto pixel = [](const test::Screenshot& s, int x, int y) {
    return s.pixels[std::size_t(y) * s.width + std::size_t(x)];
  };
  const int barY = 496 + 28;
  EXPECT_EQ(pixel(half, 300, barY), pixel(full, 300, barY));
  EXPECT_NE(pixel(half, 700, barY), pixel(full, 700, barY));

  // Hidden and drawn: cleared to black once, nothing else.
  bar.show(false);
  const test::Screenshot hidden = drawnAlone(game, bar);
  EXPECT_EQ(pixel(hidden, 512, 200), 0xFF000000u);
  EXPECT_EQ(pixel(hidden, 300, barY), 0xFF000000u);
}

}  // namespace progress_bar_test
