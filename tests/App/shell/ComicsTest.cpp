// The comics as a player meets them: pages that turn after their time or on a
// press (not while the button is held), the skip button, a paused window that
// stops them, the pages' sounds, and then the battle. Layouts with odd
// counts or times still end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "StubScreens.h"
#include "Widgets/cGameSoundManager.h"

namespace comics_test {

using test::GameDriver;

constexpr const char* kLayout = "comics/comics.xml";

// Pages named p1, p2 ... with the bundled pictures; the skip button as shipped.
std::string layout(const std::string& framesAttributes, int pages) {
  std::string xml = "<comics><frames " + framesAttributes + ">";
  for (int i = 1; i <= pages; ++i)
    xml += "<p" + std::to_string(i) + " texture=\"comics/page_" + std::to_string(std::min(i, 4)) +
           ".png\" rect=\"0,0,768,512\" hotspot=\"384,256\"/>";
  xml +=
      "</frames><btnskipcomics><button><out texture=\"ui/button_medium_olive_normal.png\" "
      "rect=\"0,0,160,48\" position=\"832,696\"/></button></btnskipcomics></comics>";
  return xml;
}

// The game's own comics between stand-in screens, entered as a first game does.
struct ComicsGame {
  explicit ComicsGame(const std::string& comicsXml = "", GameDriver::Options options = {}) {
    App::GameObjectFactories made = test::stubFactories(script, {0, 1, 2, 3, 4, 5});
    made.comics = App::defaultGameObjectFactories().comics;
    options.factories = made;
    if (!comicsXml.empty()) options.dataFiles[kLayout] = comicsXml;
    script.codes[App::kSplash] = {1};
    game = std::make_unique<GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    game->setRasterizing(false);
    game->stepUntil([&] { return game->mode() == App::kMainMenu; }, 100);
  }
  bool enter() {
    App::switchMode(App::kComics, true);
    return game->stepUntil(
        [&] { return game->mode() == App::kComics && game->appState() == App::kRunning; }, 10);
  }
  // The page shown now (1-based, by element name "p<n>" or the bundled
  // "page_<n>"), 0 for none.
  int page(const char* prefix = "p") const {
    for (int i = 1; i <= 8; ++i) {
      auto widget = game->findWidget(kLayout, prefix + std::to_string(i));
      if (widget && widget->visible) return i;
    }
    return 0;
  }
  bool inBattle() const { return game->mode() == App::kBattle; }
  // Runs frames until the given seconds passed since `since`.
  void until(std::int64_t since, double seconds) {
    game->stepUntil([&] { return double(game->clockMs() - since) / 1000.0 >= seconds; }, 2000);
  }

  test::StubScript script;
  std::unique_ptr<GameDriver> game;
};

TEST(Comics, PagesTurnAfterTheirTimeAndTheBattleFollowsTheLast) {
  ComicsGame s(layout("frame_count=\"3\" frame_duration=\"4\"", 3));
  ASSERT_TRUE(s.enter());
  const std::int64_t start = s.game->clockMs();
  EXPECT_EQ(s.page(), 1);
  s.until(start, 3.9);
  EXPECT_EQ(s.page(), 1);
  s.until(start, 4.1);
  EXPECT_EQ(s.page(), 2);
  s.until(start, 8.1);
  EXPECT_EQ(s.page(), 3);
  s.until(start, 11.9);
  EXPECT_FALSE(s.inBattle());
  ASSERT_TRUE(s.game->stepUntil([&] { return s.inBattle(); }, 40));
  EXPECT_NEAR(double(s.game->clockMs() - start) / 1000.0, 12.1, 0.15);
}

TEST(Comics, APressTurnsOnePageAndHoldingTurnsNoMore) {
  ComicsGame s(layout("frame_count=\"3\" frame_duration=\"100\"", 3));
  // A press held from the screen before turns nothing until it is released.
  s.game->press(300, 300);
  ASSERT_TRUE(s.enter());
  s.game->step(5);
  EXPECT_EQ(s.page(), 1) << "held from the menu";
  s.game->release(300, 300);
  s.game->step(2);
  s.game->press(300, 300);
  s.game->step(10);
  EXPECT_EQ(s.page(), 2) << "one page per press";
  s.game->release(300, 300);
  s.game->step();
  s.game->click(300, 300);
  EXPECT_EQ(s.page(), 3);
  s.game->click(300, 300);
  s.game->step(3);
  EXPECT_TRUE(s.inBattle());
}

TEST(Comics, SkipEndsThemOnAnyPageAndAPausedWindowStopsThem) {
  ComicsGame s;
  ASSERT_TRUE(s.enter());
  s.game->step(60);
  EXPECT_EQ(s.page("page_"), 1);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    s.game->saveScreenshot(std::string(dir) + "/comics.png");
  {
    // The page's paper caption strip is drawn over the dark background.
    const test::Screenshot shot = s.game->screenshot();
    const std::uint32_t paper = shot.pixels[std::size_t(600) * shot.width + 180];
    EXPECT_GT(paper & 0xFF, 0xC0u) << std::hex << paper;
  }
  s.game->setActive(false);
  s.game->advanceClock(20'000);
  s.game->step(30);
  s.game->setActive(true);
  s.game->step(2);
  EXPECT_EQ(s.page("page_"), 1) << "no time passes while paused";
  s.game->click(300, 300);
  EXPECT_EQ(s.page("page_"), 2);
  ASSERT_TRUE(s.game->clickWidget(kLayout, "btnskipcomics"));
  s.game->step(3);
  EXPECT_TRUE(s.inBattle());
}

// Whether the game sound `name` is playing now: a probe play is refused while
// the event's one allowed instance sounds (a probe that starts is stopped).
bool soundPlaying(const char* name) {
  cGameSoundManager* sounds = cGameSoundManager::getInstance();
  if (!sounds) return false;
  Engine::cSound* probe = sounds->play(name, false);
  if (!probe) return true;
  sounds->killSound(probe);
  return false;
}

TEST(Comics, EachPageStartsItsOwnSoundWhenItShows) {
  GameDriver::Options options;
  // Long sounds, one instance each: still playing when probed.
  options.dataFiles["sounds/soundmanager.xml"] =
      "<soundmanager><sounds>"
      "<sound name=\"page_a\" filename=\"music/menu.ogg\" max_count=\"1\"/>"
      "<sound name=\"page_c\" filename=\"music/battle.ogg\" max_count=\"1\"/>"
      "</sounds></soundmanager>";
  std::string xml = layout("frame_count=\"3\" frame_duration=\"100\"", 3);
  xml.replace(xml.find("<p1 "), 4, "<p1 music_path=\"page_a\" ");
  xml.replace(xml.find("<p3 "), 4, "<p3 music_path=\" page_c  extra\" ");
  ComicsGame s(xml, std::move(options));
  ASSERT_TRUE(s.enter());
  s.game->step(2);
  EXPECT_TRUE(soundPlaying("page_a")) << "the first page's sound";
  EXPECT_FALSE(soundPlaying("page_c"));
  s.game->click(300, 300);
  ASSERT_EQ(s.page(), 2);
  EXPECT_FALSE(soundPlaying("page_c")) << "a page without a sound plays none";
  s.game->click(300, 300);
  ASSERT_EQ(s.page(), 3);
  EXPECT_TRUE(soundPlaying("page_c")) << "the first word of music_path";
  EXPECT_TRUE(soundPlaying("page_a")) << "an earlier page's sound plays on";
}

TEST(Comics, TheBackKeySkipsThem) {
  ComicsGame s;
  ASSERT_TRUE(s.enter());
  s.game->step(10);
  ASSERT_FALSE(s.inBattle());
  s.game->character(27);
  s.game->step(3);
  EXPECT_TRUE(s.inBattle());
}

TEST(Comics, OddCountsAndTimesStillEnd) {
  struct Row {
    std::string attributes;
    int pages;         // page elements present
    double endsAfter;  // seconds without clicks; 0: at the first update
  };
  const std::vector<Row> rows = {
      {"frame_count=\"2\" frame_duration=\"1\"", 2, 2.0},
      {"frame_count=\"9\" frame_duration=\"1\"", 2, 2.0},  // more than present
      {"frame_count=\"2000000000\" frame_duration=\"1\"", 2, 2.0},
      {"frame_count=\"1\" frame_duration=\"1\"", 3, 1.0},  // fewer than present
      {"frame_count=\"0\" frame_duration=\"1\"", 2, 0.0},
      {"frame_count=\"-4\" frame_duration=\"1\"", 2, 0.0},
      {"frame_duration=\"1\"", 2, 0.0},  // no count
      {"frame_count=\"1\"", 1, 5.0},     // no time: 5 s
      {"frame_count=\"1\" frame_duration=\"-2\"", 1, 5.0},
  };
  for (const Row& row : rows) {
    ComicsGame s(layout(row.attributes, row.pages));
    ASSERT_TRUE(s.enter()) << row.attributes;
    const std::int64_t start = s.game->clockMs();
    ASSERT_TRUE(s.game->stepUntil([&] { return s.inBattle(); }, 600)) << row.attributes;
    EXPECT_NEAR(double(s.game->clockMs() - start) / 1000.0, row.endsAfter, 0.1) << row.attributes;
  }
  ComicsGame none("<comics/>");
  ASSERT_TRUE(none.enter());
  EXPECT_TRUE(none.game->stepUntil([&] { return none.inBattle(); }, 5)) << "no frames at all";
}

}  // namespace comics_test
