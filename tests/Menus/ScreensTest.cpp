// Every screen of the main menu drawn at 1024 x 768 through the real game:
// each shows its own pictures (the frame differs from the plain menu), and
// the pictures are written beside the tests for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "Menus/cCreateProfile.h"

namespace {

using menus_test::startMenu;

std::filesystem::path screenFolder() {
  const std::filesystem::path folder = std::filesystem::path(GAME_BINARY_DIR) / "screens" / "menus";
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(MenuScreens, EachScreenDrawsOverTheMenu) {
  auto game = startMenu();
  game->saveScreenshot(screenFolder() / "create_profile.png");
  menus_test::typeText(*game, L"Zoe");
  ASSERT_TRUE(game->clickWidget("mainmenu/profile_create.xml", "btnok"));
  game->step(3);
  ASSERT_EQ(menus_test::currentProfileName(), "Zoe");
  game->step(30);
  const test::Screenshot menu = game->screenshot();
  game->saveScreenshot(screenFolder() / "main_menu.png");

  struct Screen {
    const char* button;
    const char* file;
  };
  for (const Screen& screen :
       {Screen{"btnprofiles", "profiles.png"}, Screen{"btncredits", "credits.png"},
        Screen{"btnmoregames", "moregames.png"}, Screen{"btnachievements", "achievements.png"}}) {
    ASSERT_TRUE(game->clickWidget("mainmenu/mainmenu.xml", screen.button)) << screen.button;
    game->step(60);
    EXPECT_GT(game->screenshot().differingShare(menu), 0.05) << screen.file;
    game->saveScreenshot(screenFolder() / screen.file);
    game->character(27);
    game->step(5);
  }
}

}  // namespace
