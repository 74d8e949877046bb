// The splash as a player meets it: the bundled cards centred on black, the
// first there at once and the next fading in, the game's objects made while
// a card is fully shown, a click that hurries the card out and makes every
// object at once, and then the main menu. A splash without pictures, or with
// a picture packed in an atlas, still ends in the menu with every object made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "StubScreens.h"

namespace splash_test {

using test::GameDriver;

constexpr std::uint32_t kBlack = 0xFF000000u;

// The game's own splash and bar, stand-ins for the screens after it.
struct SplashGame {
  // With `splashXml`, that text replaces the bundled "splash/splash.xml".
  explicit SplashGame(const char* splashXml = nullptr) {
    GameDriver::Options options;
    App::GameObjectFactories made = test::stubFactories(script, {1, 2, 3, 4, 5, 6});
    const App::GameObjectFactories own = App::defaultGameObjectFactories();
    made.splash = own.splash;
    made.loadingProgressBar = own.loadingProgressBar;
    options.factories = made;
    if (splashXml) options.dataFiles = {{"splash/splash.xml", splashXml}};
    game = std::make_unique<GameDriver>(std::move(options));
  }

  bool inMenu() const { return game->mode() == App::kMainMenu; }
  bool allMade() const {
    for (int mode :
         {App::kMainMenu, App::kMissionSelection, App::kBattle, App::kShop, App::kOptions})
      if (script.screensMade[mode] != 1) return false;
    return true;
  }
  std::uint32_t pixel(int x, int y) const {
    const test::Screenshot shot = game->screenshot();
    return shot.pixels[std::size_t(y) * shot.width + std::size_t(x)];
  }
  // Brightness of the pixel's strongest channel.
  int level(int x, int y) const {
    const std::uint32_t p = pixel(x, y);
    return int(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
  }
  double seconds(std::int64_t since) const { return double(game->clockMs() - since) / 1000.0; }
  void save(const char* name) const {
    if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
      game->saveScreenshot(std::string(dir) + "/" + name);
  }

  test::StubScript script;
  std::unique_ptr<GameDriver> game;
};

// The workshop card's gear sits above the screen's centre; the title card's
// underline runs below it.
constexpr int kGearX = 512, kGearY = 352;
constexpr int kTitleX = 512, kTitleY = 486;

TEST(Splash, TheBundledCardsShowInTurnAndTheMenuFollows) {
  SplashGame s;
  ASSERT_TRUE(s.game->stepUntil(
      [&] { return s.game->mode() == App::kSplash && s.game->appState() == App::kRunning; }, 10));
  const std::int64_t start = s.game->clockMs();
  s.game->step();
  s.save("splash_first.png");
  EXPECT_GT(s.level(kGearX, kGearY), 60) << "the first card is there at once";
  EXPECT_EQ(s.pixel(10, 10), kBlack);
  EXPECT_EQ(s.pixel(1000, 750), kBlack);

  // Objects are made one per frame while the card shows.
  s.game->step(20);
  EXPECT_TRUE(s.script.screensMade[App::kMainMenu] == 1 && s.allMade());

  // The card stays 2.5 s, fades out for 2 s, the title fades in for 2 s.
  s.game->stepUntil([&] { return s.seconds(start) >= 3.5; }, 400);
  const int fading = s.level(kGearX, kGearY);
  EXPECT_GT(fading, 10);
  EXPECT_LT(fading, s.level(kGearX, kGearY) + 1);
  s.game->stepUntil([&] { return s.seconds(start) >= 5.5; }, 400);
  const int titleHalf = s.level(kTitleX, kTitleY);
  s.game->stepUntil([&] { return s.seconds(start) >= 7.5; }, 400);
  s.save("splash_title.png");
  const int titleFull = s.level(kTitleX, kTitleY);
  EXPECT_GT(titleFull, 120);
  EXPECT_LT(titleHalf, titleFull) << "the title fades in";

  // Then 3 s in full and 2 s out: the menu at about 11.5 s.
  ASSERT_TRUE(s.game->stepUntil([&] { return s.inMenu(); }, 400));
  EXPECT_NEAR(s.seconds(start), 11.5, 0.1);
}

TEST(Splash, AClickMakesEveryObjectInThatFrameAndHurriesTheCardOut) {
  SplashGame s;
  ASSERT_TRUE(s.game->stepUntil(
      [&] { return s.game->mode() == App::kSplash && s.game->appState() == App::kRunning; }, 10));
  s.game->step();
  EXPECT_FALSE(s.allMade());
  s.game->press(700, 600);
  s.game->step();
  EXPECT_TRUE(s.allMade()) << "the rest is made in the frame of the click";
  const std::int64_t clicked = s.game->clockMs();
  s.game->release(700, 600);
  // Out in 1/10 s (the release during the fade-out changes nothing); the
  // title then fades in at the normal speed (2 s), stays its own 3 s and
  // fades out in 2 s.
  s.game->stepUntil([&] { return s.seconds(clicked) >= 0.15; }, 100);
  EXPECT_LT(s.level(kGearX, kGearY), 40) << "the first card is gone";
  ASSERT_TRUE(s.game->stepUntil([&] { return s.inMenu(); }, 800));
  EXPECT_NEAR(s.seconds(clicked), 1.0 / 10 + 2 + 3 + 2, 0.1);
}

TEST(Splash, WithoutPicturesTheMenuFollowsWithEveryObjectMade) {
  for (const char* file : {"", "<splash/>", "<splash><a texture=\"splash/none.png\"/></splash>"}) {
    SplashGame s(file);
    ASSERT_TRUE(s.game->stepUntil([&] { return s.inMenu(); }, 10)) << file;
    EXPECT_TRUE(s.allMade()) << file;
  }
}

// A speed at 0 or below (a damaged layout) would keep a card from fading in
// or a click from taking it out: the speed in force is used, with a line
// naming the layout, and a click still leads to the menu.
TEST(Splash, SpeedsThatCannotEndACardKeepTheSpeedInForce) {
  SplashGame s(
      "<splash speed_normal=\"0\" speed_hi=\"-10\" timeout=\"1\">"
      "<a texture=\"splash/splash_studio.png\"/><b texture=\"splash/splash_title.png\"/>"
      "</splash>");
  ASSERT_TRUE(s.game->stepUntil(
      [&] { return s.game->mode() == App::kSplash && s.game->appState() == App::kRunning; }, 10));
  s.game->click(700, 600);
  ASSERT_TRUE(s.game->stepUntil([&] { return s.inMenu(); }, 800));
  EXPECT_TRUE(s.game->logContains(
      "(WW) 'splash/splash.xml': speed_normal '0' is not a positive number"));
  EXPECT_TRUE(s.game->logContains(
      "(WW) 'splash/splash.xml': speed_hi '-10' is not a positive number"));
}

TEST(Splash, AMissingPictureIsSkippedAndTheNextOneFadesIn) {
  SplashGame s(
      "<splash timeout=\"1\"><a texture=\"splash/none.png\"/>"
      "<b texture=\"splash/splash_title.png\"/></splash>");
  ASSERT_TRUE(s.game->stepUntil(
      [&] { return s.game->mode() == App::kSplash && s.game->appState() == App::kRunning; }, 10));
  s.game->step();
  EXPECT_LT(s.level(kTitleX, kTitleY), 40) << "not the document's first child: it fades in";
  s.game->step(70);
  EXPECT_GT(s.level(kTitleX, kTitleY), 120);
}

TEST(Splash, APicturePackedInAnAtlasIsCentredOnItsOwnRectangle) {
  SplashGame s("<splash><a texture=\"icons/logo.png\" rect=\"0,0,320,320\"/></splash>");
  ASSERT_TRUE(s.game->stepUntil(
      [&] { return s.game->mode() == App::kSplash && s.game->appState() == App::kRunning; }, 10));
  s.game->step();
  s.save("splash_atlas.png");
  EXPECT_GT(s.level(512, 384), 60) << "the emblem's middle";
  EXPECT_EQ(s.pixel(512 - 175, 384), kBlack) << "nothing left of the emblem";
  EXPECT_EQ(s.pixel(512 + 175, 384), kBlack) << "nothing right of the emblem";
  EXPECT_FALSE(s.game->logContains("isAtlas"));
}

}  // namespace splash_test
