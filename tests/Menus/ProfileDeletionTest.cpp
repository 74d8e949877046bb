// Deleting a player in the profiles dialog never takes another player's
// progress, even where a damaged profile list once gave both one ID.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>

#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "Gui/scroll/guiList.h"
#include "MenuFixture.h"
#include "Menus/cProfiles.h"

namespace profile_deletion {

using menus_test::currentProfileName;
using menus_test::startMenu;
using menus_test::typeText;

constexpr const char* kCreateDialog = "mainmenu/profile_create.xml";
constexpr const char* kProfilesDialog = "mainmenu/profiles.xml";
constexpr const char* kMainMenu = "mainmenu/mainmenu.xml";
constexpr const char* kFolder = "BastionLine/profiles/";

using test::plainUserFile;

// Returns the digits of the ID that directly follows the name, so an entry Name="user" ID="12"
// gives "12", and an unlisted name gives an empty string. The name enters the pattern as it is, so
// it must hold no regex characters.
std::string listedId(const std::string& list, const std::string& name) {
  std::smatch found;
  const std::regex entry("Name=\"" + name + "\" ID=\"([0-9]+)\"");
  return std::regex_search(list, found, entry) ? found[1].str() : std::string();
}

// The list names "other" under the ID of "user" (45 coins) and its backup is
// cut short. The player deletes "other" by window clicks: user's profile
// file, its backup and its events file stay, and user's coins are there.
TEST(ProfileDeletion, DeletingAPlayerListedOnAnotherPlayersIdKeepsThatPlayersProgress) {
  std::map<std::string, std::string> files;
  std::string list;
  {
    // The empty start forces the create dialog, so the first profile is made there before the
    // helper adds the rest. The helper makes "user" last, which leaves it current.
    auto game = startMenu();
    typeText(*game, L"user");
    ASSERT_TRUE(game->clickWidget(kCreateDialog, "btnok"));
    game->step(2);
    menus_test::makeProfiles({{"other", 7}, {"user", 45}}, "user");
    cGameState::getInstance()->saveGame();
    list = plainUserFile(Engine::getProfilesFolder() + "profiles.xml");
    game->stop();
    files = game->userFiles();
  }
  const std::string userId = listedId(list, "user");
  const std::string otherId = listedId(list, "other");
  ASSERT_FALSE(userId.empty() || otherId.empty()) << list;
  // The list holds the ID as decimal digits while file names use the text form, hence the
  // conversion. The number parse throws on empty text, which the assertion above rules out.
  const std::string userFile = std::string(kFolder) + Engine::profileIdToText(std::stoul(userId));
  for (const char* tail : {".xml", ".xml.backup", "_event_storage.xml"})
    ASSERT_TRUE(files.count(userFile + tail)) << tail;

  // Only the ID changes, so both entries now carry user's ID. The lookup cannot miss, because
  // listedId matched this same text.
  list.replace(list.find("Name=\"other\" ID=\"" + otherId),
               std::string("Name=\"other\" ID=\"" + otherId).size(),
               "Name=\"other\" ID=\"" + userId);
  // 18 is the length of CurrentUser="user": 11 letters, the equals sign and 6 for the quoted name.
  list.replace(list.find("CurrentUser=\"user\""), 18, "CurrentUser=\"other\"");
  files[std::string(kFolder) + "profiles.xml"] = list;
  std::string& backup = files[std::string(kFolder) + "profiles.xml.backup"];
  // The size is unsigned, so the backup must hold at least three bytes here.
  backup.resize(backup.size() - 3);

  test::GameDriver::Options options;
  options.userFiles = files;
  auto game = startMenu(std::move(options));
  EXPECT_EQ(currentProfileName(), "other");
  // User's file holds 45, so 7 shows that "other" did not load from the ID the list gave it.
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 7);

  ASSERT_TRUE(game->windowClickWidget(kMainMenu, "btnprofiles"));
  game->step(2);
  cProfiles* dialog = cMainMenu::getInstance()->getProfilesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getNames(), (std::vector<std::string>{"other", "user"}));
  const int selected = dialog->getList()->m_selected;
  // A negative row would become a huge index in the cast below.
  ASSERT_GE(selected, 0);
  ASSERT_EQ(dialog->getNames()[std::size_t(selected)], "other");
  ASSERT_TRUE(game->windowClickWidget(kProfilesDialog, "btndelete"));
  game->step(2);
  // The delete button only raises the question; this click confirms it.
  ASSERT_TRUE(game->windowClickWidget(kProfilesDialog, "delete_confirmation/btnleft"));
  game->step(2);

  EXPECT_EQ(dialog->getNames(), (std::vector<std::string>{"user"}));
  EXPECT_EQ(currentProfileName(), "user");
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 45);
  // The paths come from user's ID before the list was altered.
  for (const char* tail : {".xml", ".xml.backup", "_event_storage.xml"})
    EXPECT_FALSE(game->userFileBytes(userFile + tail).empty()) << tail;
}

}  // namespace profile_deletion
