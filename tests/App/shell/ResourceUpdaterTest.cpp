// A reload of every resource after the graphics device lost its objects, as a
// player sees it: the game stands still behind the loading progress bar, one
// resource comes back per frame and the bar fills in step, then the game goes
// on where it was. A second request starts again at 0; a game without a bar,
// or whose bar has no layout, still gets through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "App/ModeMachine.h"
#include "App/cProgressBar.h"
#include "AppState.h"
#include "Engine/cRect.h"
#include "Engine/cTexture.h"
#include "Engine/iResource.h"
#include "Engine/iResourceManager.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "StubScreens.h"
#include "Widgets/cToolTip.h"

namespace resource_updater_test {

using test::GameDriver;

// The game's progress bar (or none) between stand-ins for every screen.
struct ReloadGame {
  explicit ReloadGame(bool withBar = true, GameDriver::Options options = {}) {
    App::GameObjectFactories made = test::stubFactories(script);
    made.loadingProgressBar =
        withBar ? App::defaultGameObjectFactories().loadingProgressBar : nullptr;
    options.factories = made;
    script.codes[App::kSplash] = {1};
    game = std::make_unique<GameDriver>(std::move(options));
    game->stepUntil([&] { return game->mode() == App::kMainMenu && !loading(); }, 100);
    game->step(2);
  }
  bool loading() const { return game->appState() != App::kRunning; }
  bool reloading() const { return App::state().resourceUpdater != nullptr; }
  std::size_t menuUpdates() const { return test::callsOf(script, "menu.update").size(); }
  cProgressBar* bar() const { return dynamic_cast<cProgressBar*>(App::getLoadingProgressBar()); }

  test::StubScript script;
  std::unique_ptr<GameDriver> game;
};

Engine::iResourceManager* resources() { return Engine::iResourceManager::getInstance(); }

std::size_t resourceCount() {
  std::set<std::string> names;
  resources()->getResourceNames(names);
  return names.size();
}

// Textures that hold a device texture now.
std::size_t texturesOnDevice() {
  std::set<std::string> names;
  resources()->getResourceNames(names);
  std::size_t count = 0;
  for (const std::string& name : names) {
    auto* texture = dynamic_cast<Engine::cTexture*>(resources()->findResource(name));
    if (texture && texture->getTexture()) ++count;
  }
  return count;
}

// What the graphics device losing its objects leads to.
void loseDevice() {
  resources()->unloadAll();
  resources()->reloadAll();
}

// The percent the bar shows after `done` of `total` resources.
int percentAfter(std::size_t done, std::size_t total) {
  return int(std::ceil((1.0f - float(total - done) / float(total)) * 100.0f));
}

// Columns of row y that differ between two frames.
int changedColumns(const test::Screenshot& before, const test::Screenshot& after, int y) {
  int changed = 0;
  for (std::size_t x = 0; x < after.width; ++x) {
    const std::size_t i = std::size_t(y) * after.width + x;
    if (after.pixels[i] != before.pixels[i]) ++changed;
  }
  return changed;
}

TEST(ResourceUpdater, TheGameStandsStillBehindTheBarWhileOneResourcePerFrameComesBack) {
  ReloadGame s;
  const std::size_t onDevice = texturesOnDevice();
  ASSERT_GT(onDevice, 0u);
  const std::size_t total = resourceCount();
  const std::size_t menuUpdates = s.menuUpdates();
  loseDevice();
  ASSERT_TRUE(s.reloading());
  cProgressBar* bar = s.bar();
  ASSERT_TRUE(bar && bar->isVisible() && bar->getFill());

  // A row through the middle of the fill.
  cRect fill;
  bar->getFill()->getBounds(*bar->getFill()->getPosition(), &fill);
  const int row = int(fill.top) + 10;
  s.game->step();
  const test::Screenshot first = s.game->screenshot();  // 1 of `total` done
  test::Screenshot quarter, threeQuarters;
  for (std::size_t done = 2; done <= total; ++done) {
    s.game->step();
    ASSERT_EQ(bar->getLastPercent(), percentAfter(done, total)) << done << " of " << total;
    if (done == total / 4) quarter = s.game->screenshot();
    if (done == total * 3 / 4) threeQuarters = s.game->screenshot();
    if (done < total) {
      ASSERT_TRUE(s.reloading()) << done;
    }
  }
  EXPECT_FALSE(s.reloading()) << "gone in the frame the last resource came back";
  EXPECT_EQ(s.menuUpdates(), menuUpdates) << "the menu stood still meanwhile";
  EXPECT_EQ(texturesOnDevice(), onDevice);

  // Each frame shows the bar on black, none shows the menu behind it.
  const std::uint32_t menuColour = [&] {
    s.game->step(2);
    return s.game->screenshot().pixels[0];
  }();
  for (const test::Screenshot* shot :
       std::initializer_list<const test::Screenshot*>{&first, &quarter, &threeQuarters}) {
    EXPECT_NE(shot->pixels[0], menuColour);
    EXPECT_GT(shot->differingShare(s.game->screenshot()), 0.5);
  }
  // A frame shows the bar as the update before it left it (the engine draws
  // first): the fill grows by the same width for each resource.
  const int atQuarter = changedColumns(first, quarter, row);
  const int atThreeQuarters = changedColumns(first, threeQuarters, row);
  const double quarterShown = double(total / 4 - 1) / double(total);
  const double threeQuartersShown = double(total * 3 / 4 - 1) / double(total);
  ASSERT_GT(atQuarter, 0);
  const double fullWidth = atThreeQuarters / threeQuartersShown;
  EXPECT_NEAR(atQuarter / quarterShown, fullWidth, 0.04 * fullWidth);
  EXPECT_GT(s.menuUpdates(), menuUpdates) << "the menu goes on";
  EXPECT_EQ(s.game->mode(), App::kMainMenu);

  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    quarter.savePng(std::string(dir) + "/reload_quarter.png");
}

TEST(ResourceUpdater, ASecondRequestStartsAgainAtZeroFromTheFullList) {
  ReloadGame s;
  // In the mission selection, whose list rows are refreshed after a reload.
  App::switchMode(App::kMissionSelection, true);
  ASSERT_TRUE(s.game->stepUntil(
      [&] { return s.game->mode() == App::kMissionSelection && !s.loading(); }, 10));
  const std::size_t total = resourceCount();
  loseDevice();
  s.game->step(int(total / 2));
  ASSERT_EQ(s.bar()->getLastPercent(), percentAfter(total / 2, total));
  loseDevice();
  EXPECT_EQ(s.bar()->getLastPercent(), 0);
  const std::size_t again = resourceCount();
  s.game->step();
  EXPECT_EQ(s.bar()->getLastPercent(), percentAfter(1, again));
  s.game->step(int(again) - 2);
  EXPECT_TRUE(s.reloading());
  s.game->step();
  EXPECT_FALSE(s.reloading());
  EXPECT_EQ(test::callsOf(s.script, "selection.refresh").size(), 1u)
      << "once, after the reload that finished";
}

// The tool tip in the game's place, counting its refreshes.
struct CountingToolTip : cToolTip {
  void refreshResources() override { ++refreshes; }
  int refreshes = 0;
};

TEST(ResourceUpdater, TheToolTipRefreshesOnceWhenTwoResourcesAreBack) {
  ReloadGame s;
  delete cToolTip::getInstance();
  auto* tips = new CountingToolTip();  // registers itself; the game deletes it
  ASSERT_GE(resourceCount(), 3u);
  loseDevice();
  s.game->step(2);
  EXPECT_EQ(tips->refreshes, 0) << "two resources back";
  s.game->step();
  EXPECT_EQ(tips->refreshes, 1) << "at the start of the third frame";
  ASSERT_TRUE(s.game->stepUntil([&] { return !s.reloading(); }, int(resourceCount()) + 2));
  EXPECT_EQ(tips->refreshes, 1);
}

TEST(ResourceUpdater, WithoutABarOrItsLayoutTheReloadStillGetsThrough) {
  struct Row {
    const char* what;
    bool withBar;
    std::vector<std::string> removed;
  };
  const Row rows[] = {
      {"no bar", false, {}},
      {"no bar layout", true, {cProgressBar::kLayout}},
  };
  for (const Row& row : rows) {
    GameDriver::Options options;
    options.removedDataFiles = row.removed;
    ReloadGame s(row.withBar, std::move(options));
    const std::size_t onDevice = texturesOnDevice();
    const std::size_t total = resourceCount();
    loseDevice();
    ASSERT_TRUE(s.game->stepUntil([&] { return !s.reloading(); }, int(total) + 2)) << row.what;
    EXPECT_EQ(texturesOnDevice(), onDevice) << row.what;
    const std::size_t menuUpdates = s.menuUpdates();
    s.game->step(2);
    EXPECT_GT(s.menuUpdates(), menuUpdates) << row.what;
  }
}

}  // namespace resource_updater_test
