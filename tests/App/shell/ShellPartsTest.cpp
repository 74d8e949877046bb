// The smaller parts of the application: the web page after the exit, the
// analytics place names, and the table of achievement names.
#include <gtest/gtest.h>

#include "App/EventPlace.h"
#include "App/GameObjects.h"
#include "App/PlayUrl.h"
#include "Engine/iAchievementsSystem.h"
#include "GameDriver.h"
#include "Progress/Supplies.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayUrl, OnlyTheFirstLineAsAWebAddressIsOpened) {
  struct Row {
    std::string file;
    std::string opened;
  };
  const std::vector<Row> rows = {
      {"https://example.org/more\nsecond line\n", "https://example.org/more"},
      {"  http://example.org/a?b=%s%n  \r\n", "http://example.org/a?b=%s%n"},
      {"HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/"},
      {"file:///etc/passwd", ""},
      {"xdg-open; rm -rf ~", ""},
      {"javascript:alert(1)", ""},
      {"http://a b", ""},
      {"https://", ""},
      {"", ""},
      {"\n\nhttps://example.org/after_empty_line", ""},
      {"https://example.org/" + std::string(3000, 'x'), ""},  // longer than 2 KB: not cut
      {"https://example.org/" + std::string(2000, 'x') + "\n" + std::string(3000, 'y'),
       "https://example.org/" + std::string(2000, 'x')},
  };
  for (const Row& row : rows) {
    test::TempDir dir;
    test::writeFile(dir.path() / App::kPlayUrlFile, row.file);
    EXPECT_EQ(App::readPlayUrl(dir.path().string()), row.opened) << row.file.substr(0, 60);
  }
  test::TempDir empty;
  EXPECT_EQ(App::readPlayUrl(empty.path().string()), "") << "no file";
}

TEST(EventPlace, NamesWithoutAGameStateUseZero) {
  struct Row {
    int place;
    std::string name;
  };
  const std::vector<Row> rows = {{1, "Shop_0"},  {2, "wave_0_0_0"}, {3, "shop_after_0_0"},
                                 {0, "Unknown"}, {4, "Unknown"},    {-1, "Unknown"}};
  for (const Row& row : rows) {
    for (int detail : {0, 7}) {
      App::setEventPlace(row.place, detail);
      EXPECT_EQ(App::getEventPlaceName(), row.name) << row.place << " detail " << detail;
    }
  }
  EXPECT_EQ(App::getWorldMissionId(), "0_0");
  EXPECT_EQ(App::getWorldMissionWaveId(), "0_0_0");
  App::setEventPlace(0, 0);
}

TEST(StagedCreation, AchievementNamesAreKeptByIdFromFirstToLast) {
  App::fillAchievementNames();
  const std::map<int, std::string>& names = App::getAchievementNames();
  ASSERT_EQ(names.size(), 26u);
  EXPECT_EQ(names.begin()->second, "HeroOfStalingrad");
  EXPECT_EQ(names.rbegin()->second, "VictoryRush");
  EXPECT_EQ(names.at(24), "StaunchDefender");
  EXPECT_EQ(names.at(12), "MoneyCant");
}

// Once the game objects exist, the engine's achievements system knows the 26
// achievements in id order.
TEST(StagedCreation, TheAchievementsSystemKnowsEveryAchievementInIdOrder) {
  test::GameDriver game;
  game.step(5);
  const Engine::iAchievementsSystem* achievements = Engine::iAchievementsSystem::getInstance();
  ASSERT_NE(achievements, nullptr);
  const std::vector<std::string>& names = achievements->getAchievementNames();
  ASSERT_EQ(names.size(), 26u);
  EXPECT_EQ(names.front(), "HeroOfStalingrad");
  EXPECT_EQ(names.back(), "VictoryRush");
  EXPECT_EQ(names[24], "StaunchDefender");
}

// A consumable spent in a battle is reported by its name with the current
// world, mission and wave; keys outside the consumables name the seventh type.
TEST(EventPlace, SupplyUseIsReportedByNameWithTheWave) {
  test::GameDriver game;
  game.step();
  const std::size_t before = game.reportedEvents().size();
  for (int key : {28, 29, 33, 40}) App::reportSupplyUse(&key);
  const std::vector<test::ReportedEvent>& seen = game.reportedEvents();
  ASSERT_EQ(seen.size(), before + 4);
  const std::string wave = App::getWorldMissionWaveId();
  const std::vector<std::string> names = {"use_supply_auto_repair", "use_supply_resurrection",
                                          "use_supply_level_up_to_max",
                                          std::string("use_supply_") + getSupplyName(6)};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(seen[before + i].name, names[i]);
    EXPECT_EQ(seen[before + i].pairs,
              (std::vector<std::pair<std::string, std::string>>{{"world_mission_wave_id", wave}}));
  }
}

// The exit's web page comes from the program's folder only: a file in the
// working folder (where another program may have put it) is not read.
TEST(PlayUrl, TheProgramFolderIsReadAndTheWorkingFolderIsNot) {
  test::TempDir work;
  test::writeFile(work.path() / App::kPlayUrlFile, "https://example.org/working");
  const fs::path previous = fs::current_path();
  fs::current_path(work.path());
  {
    test::GameDriver game;
    game.step();
    EXPECT_EQ(App::readPlayUrl(App::programFolder()), "");
  }
  {
    test::GameDriver::Options options;
    options.programFiles = {{App::kPlayUrlFile, "https://example.org/program\n"}};
    test::GameDriver game(std::move(options));
    game.step();
    EXPECT_TRUE(fs::equivalent(App::programFolder(), game.programFolder()));
    App::openPlayUrl();
    EXPECT_EQ(game.openedAddresses(), std::vector<std::string>{"https://example.org/program"});
  }
  fs::current_path(previous);
}

}  // namespace
