// An option the player sets is on disk as soon as it shows: the real game,
// killed (SIGKILL) in the frames after the change while the options screen
// is still open, starts next time with the change made. The fullscreen box
// goes to the settings file, a volume to the player's profile.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Engine/cVector2.h"
#include "Engine/iGraphics.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "GameDriver.h"
#include "Gui/scroll/guiSlider.h"
#include "KilledGame.h"
#include "Progress/cGameState.h"
#include "cOptions.h"

namespace options_killed_test {
namespace {

// A window of 800 x 600 with its frame fits the offscreen desktop (1024 x
// 768), so the game starts windowed and may switch either way.
test::GameDriver::Options windowed() {
  test::GameDriver::Options options;
  options.dataFiles = {{"sys/settings.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
                        "  <graphics width=\"800\" height=\"600\" fullscreen=\"0\"/>\n"
                        "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n"}};
  return options;
}

cOptions* optionsScreen() { return dynamic_cast<cOptions*>(App::getModeScreen(App::kOptions)); }

float musicVolume() { return Engine::iSoundManager::getInstance()->getMusicVolume(); }

bool fullscreenSetting() {
  bool fullscreen = false;
  Engine::iSettings::getInstance()->getBool("graphics", "fullscreen", &fullscreen);
  return fullscreen;
}

// A click at a point of the logical screen, wherever the window shows it.
void clickLogical(test::GameDriver& game, float x, float y) {
  Engine::cVector2 point(x, y);
  Engine::iGraphics::getInstance()->viewToScreen(point);
  game.click(int(std::lround(point.x)), int(std::lround(point.y)));
}

struct Change {
  const char* name;
  // Made on the open options screen through its widgets; true once the game
  // shows (or plays) it.
  std::function<bool(test::GameDriver&)> make;
  // At the next start.
  std::function<void()> check;
};

const Change kChanges[] = {
    {"fullscreen box",
     [](test::GameDriver& game) {
       return game.clickWidget(cOptions::kLayout, "btnfullscreen") &&
              game.stepUntil([] { return Engine::iGraphics::getInstance()->isFullscreen(); }, 5);
     },
     [] {
       EXPECT_TRUE(fullscreenSetting());
       EXPECT_TRUE(Engine::iGraphics::getInstance()->isFullscreen()) << "the game starts windowed";
     }},
    {"music slider",
     [](test::GameDriver& game) {
       guiSlider* slider = optionsScreen()->getMusicSlider();
       clickLogical(
           game,
           slider->m_origin.x + slider->getTrackPosition().x + 0.3f * float(slider->getLength()),
           slider->m_origin.y + slider->getTrackPosition().y);
       return game.stepUntil([] { return std::fabs(musicVolume() - 0.3f) < 0.01f; }, 30);
     },
     [] {
       EXPECT_NEAR(musicVolume(), 0.3f, 0.01f);
       EXPECT_NEAR(cGameState::getInstance()->getFloatValue("Music", 0.0f), 0.3f, 0.01f);
     }},
};

TEST(OptionsKilled, TheNextStartKeepsEachChangeMadeBeforeTheKill) {
  // Every game is killed before this process starts one of its own (see
  // KilledGame.h), then each is started again over what it left.
  std::vector<std::map<std::string, std::string>> left;
  for (const Change& change : kChanges)
    left.push_back(test::killedGameFiles([&](const test::KillPoint& killMe) {
      test::GameDriver game(windowed());
      // Frames draw as a player's do but produce no pixel.
      game.setRasterizing(false);
      if (!game.enterMainMenuWithProfile()) test::leaveKilledGame("no main menu");
      game.step(5);
      if (!game.clickWidget("mainmenu/mainmenu.xml", "btnoptions"))
        test::leaveKilledGame("no options button");
      if (!game.runUntilRunning(App::kOptions, 300)) test::leaveKilledGame("no options");
      game.step(15);
      if (!change.make(game)) test::leaveKilledGame("the change did not show");
      // Still on the options screen: nothing is written on the way out.
      killMe(game);
    }));

  for (std::size_t i = 0; i < left.size(); ++i) {
    SCOPED_TRACE(kChanges[i].name);
    ASSERT_FALSE(left[i].empty());
    test::GameDriver::Options options = windowed();
    options.userFiles = left[i];
    test::GameDriver game(std::move(options));
    game.setRasterizing(false);
    ASSERT_TRUE(game.enterMainMenuWithProfile());
    kChanges[i].check();
  }
}

}  // namespace
}  // namespace options_killed_test
