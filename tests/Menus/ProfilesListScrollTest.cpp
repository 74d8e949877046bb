// The profiles dialog opens with the current profile in view and the list
// moved no further than that: with eleven profiles (nine rows show at once)
// the profiles listed above the current one stay in view while they fit.
// Opened by a click on the main menu's profiles button through the window,
// in a 1024 x 768 window and fullscreen on a 16:10 and a 16:9 desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/iGraphics.h"
#include "Gui/scroll/guiList.h"
#include "MenuFixture.h"
#include "Menus/cProfiles.h"

namespace profiles_list_scroll {
namespace {

constexpr const char* kCreate = "mainmenu/profile_create.xml";
constexpr const char* kMenu = "mainmenu/mainmenu.xml";

struct Case {
  const char* name;
  int current;  // the current profile's place in the list
  int firstInView;  // the first row wholly in view
  std::optional<std::pair<int, int>> desktop;  // none: a 1024 x 768 window
};

class ProfilesListScroll : public ::testing::TestWithParam<Case> {};

// Whether the row lies wholly inside the list's visible area.
bool inView(guiList& list, int index) {
  guiObject* row = list.getItem(index);
  if (!row) return false;
  const cRect& area = list.getScissorRect();
  const Engine::cVector2 at = row->getOrigin() + row->getPosition();
  const float height = float(list.getItemOffsetPixels());
  return at.y >= area.top - 1.0f && at.y + height <= area.bottom + 1.0f;
}

TEST_P(ProfilesListScroll, TheCurrentProfileShowsWithTheOnesAboveItThatFit) {
  test::GameDriver::Options options;
  options.desktop = GetParam().desktop;
  const auto game = menus_test::startMenu(std::move(options));
  menus_test::typeText(*game, L"A00");
  ASSERT_TRUE(game->clickWidget(kCreate, "btnok"));
  game->step(2);
  if (GetParam().desktop) {
    game->altEnter();
    game->step(3);
    ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
  }
  // Eleven profiles, listed in the order of their names.
  std::map<std::string, int> coins;
  for (int i = 0; i < 11; ++i) coins["A" + std::to_string(i < 10 ? 0 : 1) + std::to_string(i % 10)] = i;
  std::vector<std::string> names;
  for (const auto& entry : coins) names.push_back(entry.first);
  menus_test::makeProfiles(coins, names[std::size_t(GetParam().current)]);
  cMainMenu::getInstance()->updateProfileButton();
  game->step(2);
  ASSERT_TRUE(game->windowClickWidget(kMenu, "btnprofiles"));
  game->step(3);
  cProfiles* dialog = cMainMenu::getInstance()->getProfilesDialog();
  ASSERT_NE(dialog, nullptr);
  guiList& list = *dialog->getList();
  ASSERT_EQ(list.getItemCount(), 11);
  ASSERT_EQ(list.m_selected, GetParam().current);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    game->saveScreenshot(std::string(dir) + "/profiles_current_" + GetParam().name + ".png");

  for (int row = 0; row < 11; ++row) {
    const bool expected = row >= GetParam().firstInView && row <= GetParam().current;
    if (expected) {
      EXPECT_TRUE(inView(list, row)) << "row " << row << " of " << names.size();
    }
  }
  EXPECT_FALSE(GetParam().firstInView > 0 && inView(list, GetParam().firstInView - 1))
      << "the list moved further than the current profile needs";
}

// Rows 0 to 5 fit with the sixth current; the tenth current leaves the
// first row only partly in view; the last scrolls the list to its end.
INSTANTIATE_TEST_SUITE_P(
    Screens, ProfilesListScroll,
    ::testing::Values(Case{"sixth_window", 5, 0, std::nullopt},
                      Case{"tenth_fullscreen_1280x800", 9, 1, std::pair{1280, 800}},
                      Case{"last_fullscreen_1920x1080", 10, 2, std::pair{1920, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace profiles_list_scroll
