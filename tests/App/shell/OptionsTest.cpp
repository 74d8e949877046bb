// The options screen as a player meets it, over stand-ins for the main menu
// and the battle: the volume sliders reach the sound manager within a fifth
// of a second and the next start; the fullscreen box switches the real window
// (and cannot leave fullscreen on a desktop too small for the window); the
// restart wipes the progress only when confirmed; missing or odd sub-dialog
// layouts never trap the player or wipe progress by the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "App/ModeMachine.h"
#include "BattleSave.h"
#include "Engine/cSound.h"
#include "Engine/cVector2.h"
#include "Engine/iAudioDevice.h"
#include "Engine/iEngine.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "GameDriver.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiCheckBox.h"
#include "Platform/pfWindow.h"
#include "Progress/cGameState.h"
#include "StubScreens.h"
#include "Widgets/cDialog.h"
#include "cOptions.h"
#include "sound/cSoundManager.h"

namespace options_test {

using test::GameDriver;

// A window of 800 x 600 with its frame fits the offscreen desktop (1024 x
// 768); one of 1024 x 768 does not, so that game starts fullscreen.
std::string windowedSettings() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
         "  <graphics width=\"800\" height=\"600\" fullscreen=\"0\"/>\n"
         "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
}

bool fullscreenSetting() {
  bool fullscreen = false;
  Engine::iSettings::getInstance()->getBool("graphics", "fullscreen", &fullscreen);
  return fullscreen;
}

bool windowIsFullscreen() {
  return Engine::iGraphics::getInstance()->isFullscreen() &&
         pf::isFullscreen(Engine::getEngine()->getWindow());
}

// The game's options and progress bar between stand-ins for the other screens.
struct OptionsGame {
  explicit OptionsGame(GameDriver::Options options = {}) {
    App::GameObjectFactories made = test::stubFactories(script, {0, 1, 2, 3, 4, 6});
    const App::GameObjectFactories own = App::defaultGameObjectFactories();
    made.options = own.options;
    made.loadingProgressBar = own.loadingProgressBar;
    options.factories = made;
    script.codes[App::kSplash] = {1};
    game = std::make_unique<GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    game->setRasterizing(false);
    game->stepUntil([&] { return running(App::kMainMenu); }, 100);
  }

  bool running(int mode) const { return game->mode() == mode && game->appState() == App::kRunning; }
  bool openFromMenu() {
    script.codes[App::kMainMenu] = {cModeScreen::kMenuOptions};
    return game->stepUntil([&] { return running(App::kOptions); }, 10);
  }
  bool openFromBattle() {
    App::switchMode(App::kBattle, true);
    if (!game->stepUntil([&] { return running(App::kBattle); }, 10)) return false;
    script.codes[App::kBattle] = {cModeScreen::kBattleOptions};
    return game->stepUntil([&] { return running(App::kOptions); }, 10);
  }
  cOptions* options() const { return dynamic_cast<cOptions*>(App::getModeScreen(App::kOptions)); }

  // A click at a point of the logical screen, wherever the window is and
  // however it is scaled.
  void clickAt(float x, float y) {
    Engine::cVector2 point(x, y);
    Engine::iGraphics::getInstance()->viewToScreen(point);
    game->click(int(std::lround(point.x)), int(std::lround(point.y)));
  }
  bool clickWidget(const char* layout, const char* element) {
    const auto widget = game->findWidget(layout, element);
    if (!widget || !widget->visible) return false;
    clickAt(widget->x + widget->width / 2, widget->y + widget->height / 2);
    return true;
  }
  // Presses the slider's track at that share of its length and lets go.
  void moveSlider(guiSlider* slider, float percent) {
    clickAt(slider->m_origin.x + slider->getTrackPosition().x +
                percent / 100.0f * float(slider->getLength()),
            slider->m_origin.y + slider->getTrackPosition().y);
  }
  bool shown(const char* layout, const char* element) const {
    const auto widget = game->findWidget(layout, element);
    return widget && widget->visible;
  }
  void save(const char* name) const {
    if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
      game->saveScreenshot(std::string(dir) + "/" + name);
  }

  test::StubScript script;
  std::unique_ptr<GameDriver> game;
};

// A start over the user folder another (stopped) game left behind.
GameDriver::Options over(const GameDriver& earlier, GameDriver::Options options = {}) {
  options.userFiles = earlier.userFiles();
  return options;
}

constexpr const char* kLayout = cOptions::kLayout;
constexpr const char* kConfirmation = cOptions::kConfirmationLayout;
constexpr const char* kFullscreen = cOptions::kFullscreenLayout;

TEST(Options, VolumesFollowTheSlidersWithinAFifthOfASecondAndLastIntoTheNextStart) {
  struct Row {
    const char* key;
    guiSlider* (cOptions::*slider)() const;
    float (*volume)();
  };
  const Row rows[] = {
      {"Music", &cOptions::getMusicSlider,
       [] { return Engine::iSoundManager::getInstance()->getMusicVolume(); }},
      {"Sound", &cOptions::getSoundSlider,
       [] { return Engine::iSoundManager::getInstance()->getSoundVolume(); }},
  };
  for (const Row& row : rows) {
    OptionsGame first;
    {
      OptionsGame& s = first;
      ASSERT_TRUE(s.openFromMenu()) << row.key;
      s.game->step(13);  // the first refresh has run
      const std::int64_t moved = s.game->clockMs();
      s.moveSlider((s.options()->*row.slider)(), 40);
      ASSERT_TRUE(s.game->stepUntil([&] { return std::fabs(row.volume() - 0.4f) < 0.01f; }, 30))
          << row.key;
      EXPECT_LE(s.game->clockMs() - moved, 200 + 3 * 16) << row.key << ": the click's own frames";
      ASSERT_TRUE(s.clickWidget(kLayout, "btnleft")) << row.key;
      ASSERT_TRUE(s.game->stepUntil([&] { return s.running(App::kMainMenu); }, 5)) << row.key;
      EXPECT_NEAR(cGameState::getInstance()->getFloatValue(row.key, 0), 0.4f, 0.01f) << row.key;
      s.game->stop();
    }
    OptionsGame s(over(*first.game));
    EXPECT_NEAR(row.volume(), 0.4f, 0.01f) << row.key << " at the next start";
    ASSERT_TRUE(s.openFromMenu());
    EXPECT_NEAR((s.options()->*row.slider)()->getSliderValue(), 40.0f, 1.0f) << row.key;
  }
}

TEST(Options, ASoundPlaysAtTheGainOfTheSoundSlider) {
  OptionsGame s;
  ASSERT_TRUE(s.openFromMenu());
  s.moveSlider(s.options()->getSoundSlider(), 40);
  s.game->step(15);
  auto* sound = dynamic_cast<Engine::cSoundManager*>(Engine::iSoundManager::getInstance());
  ASSERT_TRUE(sound && sound->isInitialized());
  std::unique_ptr<Engine::cSound> click(sound->createSoundByName("sounds/click.ogg", false));
  ASSERT_TRUE(click);
  ASSERT_TRUE(sound->playSound(click.get()));
  sound->update();
  ASSERT_TRUE(sound->sourceOf(click.get()));
  EXPECT_NEAR(sound->sourceOf(click.get())->getGain(), 0.4f, 0.01f);
  sound->stopSound(click.get());
}

TEST(Options, SmallSliderMovesWaitUntilTheyAddUpToMoreThanOnePercent) {
  OptionsGame s;
  ASSERT_TRUE(s.openFromMenu());
  guiSlider* music = s.options()->getMusicSlider();
  const float start = s.options()->getMusicPercent();
  const float before = Engine::iSoundManager::getInstance()->getMusicVolume();
  music->setSliderValue(start - 1.0f);
  s.game->step(15);
  EXPECT_FLOAT_EQ(Engine::iSoundManager::getInstance()->getMusicVolume(), before) << "one percent";
  // Two moves inside one refresh period count together.
  music->setSliderValue(start - 1.25f);
  s.game->step();
  music->setSliderValue(start - 1.5f);
  s.game->step(15);
  EXPECT_NEAR(Engine::iSoundManager::getInstance()->getMusicVolume(), (start - 1.5f) / 100, 1e-4);
}

TEST(Options, TheBoxSwitchesTheRealWindowNowAndAtTheNextStart) {
  GameDriver::Options options;
  options.dataFiles = {{"sys/settings.xml", windowedSettings()}};
  OptionsGame first(std::move(options));
  {
    OptionsGame& s = first;
    ASSERT_FALSE(windowIsFullscreen());
    ASSERT_TRUE(s.openFromMenu());
    ASSERT_FALSE(s.options()->getFullscreenBox()->isChecked());
    ASSERT_TRUE(s.clickWidget(kLayout, "btnfullscreen"));
    EXPECT_TRUE(fullscreenSetting());
    s.game->step();
    EXPECT_TRUE(windowIsFullscreen()) << "after the next frame";
    s.game->step(15);
    EXPECT_TRUE(s.options()->getFullscreenBox()->isChecked());
    EXPECT_FALSE(s.options()->isFullscreenMessageShown());
    s.game->stop();
  }
  GameDriver::Options again;
  again.dataFiles = {{"sys/settings.xml", windowedSettings()}};
  OptionsGame s(over(*first.game, std::move(again)));
  EXPECT_TRUE(windowIsFullscreen()) << "at the next start";
  ASSERT_TRUE(s.openFromMenu());
  EXPECT_TRUE(s.options()->getFullscreenBox()->isChecked());
  ASSERT_TRUE(s.clickWidget(kLayout, "btnfullscreen"));
  s.game->step(2);
  EXPECT_FALSE(fullscreenSetting());
  EXPECT_FALSE(windowIsFullscreen()) << "back to a window";
}

TEST(Options, OnADesktopTooSmallForTheWindowTheBoxStaysCheckedAndTheMessageSaysWhy) {
  OptionsGame s;
  ASSERT_TRUE(windowIsFullscreen()) << "a 1024 x 768 window does not fit the offscreen desktop";
  ASSERT_TRUE(s.openFromMenu());
  ASSERT_TRUE(s.options()->getFullscreenBox()->isChecked());
  ASSERT_TRUE(s.clickWidget(kLayout, "btnfullscreen"));
  s.game->step(15);
  EXPECT_TRUE(s.options()->getFullscreenBox()->isChecked());
  EXPECT_TRUE(fullscreenSetting());
  EXPECT_TRUE(windowIsFullscreen());
  ASSERT_TRUE(s.shown(kFullscreen, "c_message"));
  s.save("options_fullscreen_message.png");
  // The message holds the screen until it is answered.
  EXPECT_TRUE(s.clickWidget(kLayout, "btnleft"));
  EXPECT_EQ(s.game->mode(), App::kOptions);
  ASSERT_TRUE(s.clickWidget(kFullscreen, "btnleft"));
  EXPECT_FALSE(s.options()->isFullscreenMessageShown());
  ASSERT_TRUE(s.clickWidget(kLayout, "btnleft"));
  s.game->step();
  EXPECT_TRUE(s.running(App::kMainMenu));
}

// Progress worth keeping, and a battle left in the middle.
void makeProgress() {
  cGameState* state = cGameState::getInstance();
  // A first run has no profile until something is saved.
  state->ensureProfile();
  state->setStars(500);
  state->setFloatValue("Music", 0.4f);
  state->saveGame();
  std::unique_ptr<Engine::iFile> save(
      Engine::iFileManager::getInstance()->openWrite(App::getBattleSavePath()));
  const std::int32_t header[2] = {1, 2};
  save->write(header, sizeof header);
}

bool progressKept() { return cGameState::getInstance()->getStars() == 500 && App::hasBattleSave(); }

TEST(Options, RestartWipesTheProgressOnlyWhenConfirmed) {
  OptionsGame s;
  makeProgress();
  ASSERT_TRUE(progressKept());
  ASSERT_TRUE(s.openFromMenu());

  ASSERT_TRUE(s.clickWidget(kLayout, "btnrestart"));
  ASSERT_TRUE(s.options()->isConfirmationShown());
  s.game->step();
  s.save("options_restart.png");
  s.game->character(27);
  s.game->step(2);
  EXPECT_FALSE(s.options()->isConfirmationShown()) << "the back key cancels";
  EXPECT_EQ(s.game->mode(), App::kOptions);
  ASSERT_TRUE(s.clickWidget(kLayout, "btnrestart"));
  ASSERT_TRUE(s.clickWidget(kConfirmation, "btnright"));
  EXPECT_FALSE(s.options()->isConfirmationShown());
  EXPECT_TRUE(progressKept());

  ASSERT_TRUE(s.clickWidget(kLayout, "btnrestart"));
  ASSERT_TRUE(s.clickWidget(kConfirmation, "btnleft"));
  EXPECT_EQ(s.game->reportedEvents().back().name, "tap_restart_game");
  EXPECT_FALSE(App::hasBattleSave());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 0);
  EXPECT_NEAR(Engine::iSoundManager::getInstance()->getMusicVolume(), 0.7f, 0.01f)
      << "the new profile's volume";
  ASSERT_TRUE(s.game->stepUntil([&] { return s.running(App::kMainMenu); }, 5));
  EXPECT_NE(std::find(s.script.calls.begin(), s.script.calls.end(), "menu.draw"),
            s.script.calls.end());

  // What was written: a new start over that folder finds the fresh profile.
  s.game->stop();
  OptionsGame next(over(*s.game));
  EXPECT_EQ(cGameState::getInstance()->getStars(), 0);
  EXPECT_FALSE(App::hasBattleSave());
  ASSERT_TRUE(next.openFromMenu());
  EXPECT_NEAR(next.options()->getMusicSlider()->getSliderValue(), 70.0f, 1.0f);
}

TEST(Options, TheSlidersFollowTheRestartedProfile) {
  OptionsGame s;
  makeProgress();
  // The profile's 0.4 reaches the sound manager with the next load.
  cGameState::getInstance()->loadGame();
  ASSERT_TRUE(s.openFromMenu());
  ASSERT_NEAR(s.options()->getMusicSlider()->getSliderValue(), 40.0f, 1.0f);
  ASSERT_TRUE(s.clickWidget(kLayout, "btnrestart"));
  ASSERT_TRUE(s.clickWidget(kConfirmation, "btnleft"));
  // The screen closes in that frame; the sliders were set before it did.
  EXPECT_EQ(s.game->mode(), App::kMainMenu);
  EXPECT_NEAR(s.options()->getMusicPercent(), 70.0f, 1.0f);
}

TEST(Options, OddOrMissingQuestionLayoutsNeitherTrapThePlayerNorWipeProgress) {
  // A question without a right button: the back key still only cancels.
  {
    GameDriver::Options options;
    options.dataFiles = {{kConfirmation,
                          "<confirmation><btnleft><button><out texture=\"ui/button_medium_signal_"
                          "normal.png\" rect=\"0,0,160,48\" position=\"400,400\"/></button>"
                          "</btnleft></confirmation>"}};
    OptionsGame s(std::move(options));
    makeProgress();
    ASSERT_TRUE(s.openFromMenu());
    ASSERT_TRUE(s.clickWidget(kLayout, "btnrestart"));
    ASSERT_TRUE(s.options()->isConfirmationShown());
    s.game->character(27);
    s.game->step(2);
    EXPECT_FALSE(s.options()->isConfirmationShown());
    EXPECT_TRUE(progressKept());
  }
  // No question and no message at all: restart does nothing, the box goes
  // back silently, and the screen still answers.
  {
    GameDriver::Options options;
    options.removedDataFiles = {kConfirmation, kFullscreen};
    OptionsGame s(std::move(options));
    makeProgress();
    ASSERT_TRUE(s.openFromMenu());
    ASSERT_TRUE(s.clickWidget(kLayout, "btnrestart"));
    s.game->step(2);
    EXPECT_FALSE(s.options()->isConfirmationShown());
    ASSERT_TRUE(s.clickWidget(kLayout, "btnfullscreen"));
    s.game->step(2);
    EXPECT_FALSE(s.options()->isFullscreenMessageShown());
    EXPECT_TRUE(s.options()->getFullscreenBox()->isChecked());
    s.game->character(27);
    ASSERT_TRUE(s.game->stepUntil([&] { return s.running(App::kMainMenu); }, 5));
    EXPECT_TRUE(progressKept());
  }
  // Without its own layout the screen goes straight back.
  {
    GameDriver::Options options;
    options.removedDataFiles = {kLayout};
    OptionsGame s(std::move(options));
    s.script.codes[App::kMainMenu] = {cModeScreen::kMenuOptions};
    EXPECT_TRUE(s.game->stepUntil([&] { return s.game->mode() == App::kOptions; }, 5));
    EXPECT_TRUE(s.game->stepUntil([&] { return s.running(App::kMainMenu); }, 5));
  }
}

std::size_t savesIn(const std::vector<std::string>& log) {
  return std::size_t(std::count(log.begin(), log.end(), std::string("(II) --- SaveGame ---")));
}

TEST(Options, TheScreenShowsOverWhereItWasOpenedAndReturnsThereWithoutLoading) {
  OptionsGame s;
  struct Row {
    int behind;
    const char* name;
  };
  for (const Row row : {Row{App::kMainMenu, "menu"}, Row{App::kBattle, "battle"}}) {
    const bool opened = row.behind == App::kMainMenu ? s.openFromMenu() : s.openFromBattle();
    ASSERT_TRUE(opened) << row.name;
    EXPECT_TRUE(s.options()->isShown());
    s.game->step(2);
    s.save((std::string("options_over_") + row.name + ".png").c_str());
    // The stand-in behind clears to its own colour (red and blue in the
    // ratio of its mode), set back by the dialogs' veil; the panel sits on it.
    const test::Screenshot shot = s.game->screenshot();
    const std::uint32_t corner = shot.pixels[10 * shot.width + 10];
    const std::uint32_t middle = shot.pixels[384 * shot.width + 512];
    EXPECT_NE(corner, middle) << row.name;
    const double shade = double(row.behind + 1) / 8.0;
    const std::uint32_t veil = cDialog::kModalVeilColor;
    const double cover = double(veil >> 24) / 255.0;
    // What is left of the stand-in's channel once the veil's share is taken out.
    const auto behind = [&](int shift) {
      return (double((corner >> shift) & 0xFF) - double((veil >> shift) & 0xFF) * cover) /
             (1 - cover);
    };
    EXPECT_NEAR(behind(16) / behind(0), shade / (1 - shade), 0.1) << row.name;
    EXPECT_LT(double(corner & 0xFF), (1 - shade) * 255 * 0.8) << row.name << " is set back";

    const std::size_t begins = test::callsOf(s.script, std::string(row.name) + ".begin").size();
    const std::size_t saves = savesIn(s.game->log());
    s.game->character(27);
    ASSERT_TRUE(s.game->stepUntil([&] { return s.running(row.behind); }, 5)) << row.name;
    s.game->step(2);
    EXPECT_EQ(test::callsOf(s.script, std::string(row.name) + ".begin").size(), begins)
        << row.name << " runs on without loading";
    EXPECT_FALSE(s.options()->isShown());
    EXPECT_FALSE(s.options()->getMusicSlider()) << "the widgets go with the screen";
    EXPECT_EQ(savesIn(s.game->log()), saves + 1) << row.name << ": saved, though nothing changed";
  }
  EXPECT_EQ(s.game->reportedEvents().front().name, "show_options");
}

}  // namespace options_test
