// Profiles through the whole game: the first profile forced at an empty
// start, the name rules of the create dialog, switching and deleting in the
// profiles dialog (never letting one profile's progress reach another), and
// the damaged-profile notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "Engine/iFileManager.h"
#include "Gui/panels/guiEditBox.h"
#include "Gui/scroll/guiList.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiButtonEx.h"
#include "MenuFixture.h"
#include "Menus/cCreateProfile.h"
#include "Menus/cDefectiveProfileDlg.h"
#include "Menus/cProfiles.h"

namespace {

using menus_test::currentProfileName;
using menus_test::startMenu;
using menus_test::typeText;

constexpr const char* kCreate = "mainmenu/profile_create.xml";
constexpr const char* kProfiles = "mainmenu/profiles.xml";
constexpr const char* kMenu = "mainmenu/mainmenu.xml";
// "Zoë 測試" in UTF-8.
constexpr const char* kZoe = "Zo\xC3\xAB \xE6\xB8\xAC\xE8\xA9\xA6";

cMainMenu& menu() { return *cMainMenu::getInstance(); }

std::string profileButtonCaption(test::GameDriver& game) {
  const auto button = game.findWidget(kMenu, "btnprofiles");
  return button ? button->text : std::string("<no button>");
}

// The profile's data file, as stored, by the name's ID in the list.
std::string profileFile(test::GameDriver& game, const std::string& name) {
  delete Engine::cProfile::getInstance();
  auto* probe = new Engine::cProfile(name);
  const std::string id = probe->getProfileId();
  probe->setDiscardChanges(true);
  delete probe;
  return game.userFileBytes(Engine::getProfilesFolder() + id + ".xml");
}

TEST(FirstProfile, AnEmptyStartForcesTheCreateDialogUntilAProfileIsMade) {
  auto game = startMenu();
  ASSERT_NE(menu().getCreateProfileDialog(), nullptr);
  EXPECT_FALSE(game->findWidget(kCreate, "btnclose"));
  // The dialog takes every click: the profiles button behind it does nothing.
  game->click(872, 240);
  game->step(2);
  EXPECT_EQ(menu().getProfilesDialog(), nullptr);
  EXPECT_EQ(Engine::cProfile::getInstance(), nullptr);

  // A trailing blank cannot be confirmed; the typed text stays as it is.
  typeText(*game, L"Zo\u00EB ");
  EXPECT_FALSE(game->findWidget(kCreate, "btnok")->enabled);
  // The bundled fonts draw Latin letters only, so the edit box refuses the
  // rest of this name when typed; the profile store takes it whole.
  menu().getCreateProfileDialog()->getNameEdit()->setText(L"Zo\u00EB \u6E2C\u8A66");
  game->step(1);
  EXPECT_TRUE(game->findWidget(kCreate, "btnok")->enabled);
  ASSERT_TRUE(game->clickWidget(kCreate, "btnhard"));
  ASSERT_TRUE(game->clickWidget(kCreate, "btnok"));
  game->step(2);

  EXPECT_EQ(menu().getCreateProfileDialog(), nullptr);
  EXPECT_EQ(currentProfileName(), kZoe);
  EXPECT_EQ(cGameState::getInstance()->getComplexity(), 1);
  EXPECT_EQ(profileButtonCaption(*game), kZoe);
  const std::string list = game->userFileBytes(Engine::getProfilesFolder() + "profiles.xml");
  EXPECT_FALSE(list.empty());
  EXPECT_EQ(Engine::cProfile::getValue<int>("complexity"), 1);
  EXPECT_FALSE(profileFile(*game, kZoe).empty());
}

// Leaving the game at the forced dialog (the window put aside first, then
// closed) makes no profile: the next start asks again.
TEST(FirstProfile, QuittingAtTheForcedDialogMakesNoProfile) {
  auto game = startMenu();
  ASSERT_NE(menu().getCreateProfileDialog(), nullptr);
  game->setActive(false);
  game->step(2);
  game->setActive(true);
  game->step(2);
  game->closeWindow();
  game->step(2);
  if (game->findWidget("mainmenu/confirmation_exit.xml", "btnleft")) {
    game->clickWidget("mainmenu/confirmation_exit.xml", "btnleft");
    game->step(2);
  }
  EXPECT_TRUE(game->hasQuit());
  game->stop();
  const std::map<std::string, std::string> left = game->userFiles();
  for (const auto& [path, bytes] : left)
    EXPECT_EQ(path.find("/profiles/"), std::string::npos) << path;
  game.reset();

  test::GameDriver::Options options;
  options.userFiles = left;
  game = startMenu(std::move(options));
  EXPECT_EQ(Engine::cProfile::getInstance(), nullptr);
  EXPECT_NE(menu().getCreateProfileDialog(), nullptr);
}

// "Create" greys for an empty name and for one ending in a blank; the note
// beside the field says why for the blank.
TEST(FirstProfile, TheOkButtonFollowsTheBlanksOfTheName) {
  auto game = startMenu();
  struct Row {
    const wchar_t* name;
    bool enabled;
  };
  for (const Row& row : {Row{L"", false}, Row{L"Anna ", false}, Row{L"An na", true},
                         Row{L" Anna", true}, Row{L"Anna", true}}) {
    menu().getCreateProfileDialog()->getNameEdit()->setText(row.name);
    game->step(1);
    EXPECT_EQ(game->findWidget(kCreate, "btnok")->enabled, row.enabled)
        << Engine::wideToUtf8(row.name);
    const bool blankEnd = *row.name && row.name[wcslen(row.name) - 1] == L' ';
    EXPECT_EQ(game->findWidget(kCreate, "note_blank_end")->visible, blankEnd)
        << Engine::wideToUtf8(row.name);
  }
}

// Typed as a player types: a letter that no longer fits the name is refused
// with a note saying so; the note goes with the next change of the name. A
// space typed at the end shows its own note instead.
TEST(FirstProfile, ALetterWithoutRoomInTheNameIsRefusedWithANote) {
  auto game = startMenu();
  guiEditBox* name = menu().getCreateProfileDialog()->getNameEdit();
  const auto noted = [&](const char* note) { return game->findWidget(kCreate, note)->visible; };
  typeText(*game, L"WWWW");
  EXPECT_EQ(name->getText(), L"WWWW");
  EXPECT_FALSE(noted("note_no_room"));
  EXPECT_FALSE(noted("note_blank_end"));
  std::wstring typed = L"WWWW";
  while (typed.size() < 40 && !name->isOutOfRoom()) {
    typed += L'W';
    typeText(*game, L"W");
  }
  ASSERT_TRUE(name->isOutOfRoom()) << "forty wide letters fit the name";
  EXPECT_LT(name->getText().size(), typed.size()) << "the last letter was refused";
  EXPECT_TRUE(noted("note_no_room"));
  EXPECT_TRUE(game->findWidget(kCreate, "btnok")->enabled) << "the name as it stands is fine";
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    game->saveScreenshot(std::string(dir) + "/profile_create_no_room.png");

  typeText(*game, L"\b");
  EXPECT_FALSE(noted("note_no_room")) << "backspace made room";
  typeText(*game, L"\b\b ");
  EXPECT_TRUE(noted("note_blank_end"));
  EXPECT_FALSE(noted("note_no_room"));
  EXPECT_FALSE(game->findWidget(kCreate, "btnok")->enabled);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    game->saveScreenshot(std::string(dir) + "/profile_create_blank_end.png");
}

TEST(FirstProfile, DifficultyBoxesAreExclusiveAndANameTakenInAnotherCaseIsRefused) {
  auto game = startMenu();
  cCreateProfile* dialog = menu().getCreateProfileDialog();
  ASSERT_TRUE(game->clickWidget(kCreate, "btnhard"));
  ASSERT_TRUE(game->clickWidget(kCreate, "btnhard"));  // pressed again: stays ticked
  EXPECT_EQ(dialog->getDifficulty(), cCreateProfile::kHard);
  ASSERT_TRUE(game->clickWidget(kCreate, "btneasy"));
  EXPECT_EQ(dialog->getDifficulty(), cCreateProfile::kEasy);
  // A back request picks a difficulty and leaves the dialog open.
  game->character(27);
  game->step(2);
  ASSERT_EQ(menu().getCreateProfileDialog(), dialog);

  typeText(*game, L"Anna");
  ASSERT_TRUE(game->clickWidget(kCreate, "btnok"));
  game->step(2);
  ASSERT_EQ(currentProfileName(), "Anna");
  EXPECT_EQ(cGameState::getInstance()->getComplexity(), 0);

  ASSERT_TRUE(game->clickWidget(kMenu, "btnprofiles"));
  game->step(2);
  ASSERT_TRUE(game->clickWidget(kProfiles, "btnnew"));
  game->step(2);
  ASSERT_TRUE(game->findWidget(kCreate, "btnclose"));
  typeText(*game, L"aNNA");
  ASSERT_TRUE(game->clickWidget(kCreate, "btnok"));
  game->step(2);
  cCreateProfile* second = menu().getProfilesDialog()->getCreateDialog();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->getExistsMessage(), nullptr);
  EXPECT_TRUE(second->getExistsMessage()->isShown());
  EXPECT_EQ(currentProfileName(), "Anna");
  std::vector<std::string> names;
  Engine::cProfile::getInstance()->getProfileNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"Anna"});
}

// Three profiles P1, P2, P3 with P2 current and its progress loaded.
class ProfilesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = startMenu();
    typeText(*m_game, L"P1");
    ASSERT_TRUE(m_game->clickWidget(kCreate, "btnok"));
    m_game->step(2);
    menus_test::makeProfiles({{"P1", 100}, {"P2", 500}, {"P3", 300}}, "P2");
    m_game->step(2);
    menu().updateProfileButton();
    ASSERT_TRUE(m_game->clickWidget(kMenu, "btnprofiles"));
    m_game->step(2);
    ASSERT_NE(dialog(), nullptr);
  }
  cProfiles* dialog() { return menu().getProfilesDialog(); }
  void select(int row) {
    dialog()->getList()->m_selected = row;
    m_game->step(1);
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(ProfilesDialog, ListsTheProfilesWithTheCurrentOneSelectedAndSwitchesOnOk) {
  EXPECT_EQ(dialog()->getNames(), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(dialog()->getList()->m_selected, 1);
  select(2);
  ASSERT_TRUE(m_game->clickWidget(kProfiles, "btnok"));
  m_game->step(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(currentProfileName(), "P3");
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 300);
  EXPECT_EQ(profileButtonCaption(*m_game), "P3");
}

TEST_F(ProfilesDialog, BackClosesWithoutSwitching) {
  select(2);
  m_game->character(27);
  m_game->step(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(currentProfileName(), "P2");
  EXPECT_EQ(profileButtonCaption(*m_game), "P2");
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 500);
}

TEST_F(ProfilesDialog, DeletingTheCurrentProfileLoadsTheFirstOneLeftAndNeverSavesIntoIt) {
  const std::map<std::string, std::string> before = m_game->userFiles();
  ASSERT_TRUE(m_game->clickWidget(kProfiles, "btndelete"));
  m_game->step(2);
  ASSERT_NE(dialog()->getConfirmDialog(), nullptr);
  ASSERT_TRUE(m_game->clickWidget(kProfiles, "delete_confirmation/btnleft"));
  m_game->step(2);

  EXPECT_EQ(dialog()->getNames(), (std::vector<std::string>{"P1", "P3"}));
  EXPECT_EQ(dialog()->getList()->m_selected, 0);
  EXPECT_EQ(currentProfileName(), "P1");
  // The menu behind the dialog no longer names the deleted profile.
  EXPECT_EQ(profileButtonCaption(*m_game), "P1");
  // Back right after the deletion: P1's own progress is what the game holds.
  m_game->character(27);
  m_game->step(3);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 100);
  EXPECT_EQ(profileButtonCaption(*m_game), "P1");
  // P2's files are gone; every other profile file is as it was.
  const std::map<std::string, std::string> after = m_game->userFiles();
  int kept = 0;
  for (const auto& [path, bytes] : after) {
    const auto earlier = before.find(path);
    if (path.find("profiles.xml") != std::string::npos || earlier == before.end()) continue;
    EXPECT_EQ(bytes, earlier->second) << path;
    ++kept;
  }
  EXPECT_GE(kept, 2);
  EXPECT_LT(after.size(), before.size());
}

TEST_F(ProfilesDialog, TheDeleteQuestionNamesTheProfileAndBackKeepsIt) {
  select(2);
  ASSERT_TRUE(m_game->clickWidget(kProfiles, "btndelete"));
  m_game->step(2);
  ASSERT_NE(dialog()->getConfirmDialog(), nullptr);
  bool named = false;
  for (guiObject* object : guiManager::getLiveManagers().back()->getObjects())
    if (auto* text = dynamic_cast<guiText*>(object))
      named = named || text->getText().find(L"\"P3\"") != std::wstring::npos;
  EXPECT_TRUE(named);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    m_game->saveScreenshot(std::string(dir) + "/profiles_delete_question.png");
  m_game->character(27);
  m_game->step(2);
  EXPECT_EQ(dialog()->getConfirmDialog(), nullptr);
  EXPECT_EQ(dialog()->getNames().size(), 3u);
}

TEST_F(ProfilesDialog, DeletingEveryProfileForcesANewOne) {
  for (int i = 0; i < 3; ++i) {
    select(0);
    ASSERT_TRUE(m_game->clickWidget(kProfiles, "btndelete"));
    m_game->step(2);
    ASSERT_TRUE(m_game->clickWidget(kProfiles, "delete_confirmation/btnleft"));
    m_game->step(2);
  }
  EXPECT_EQ(Engine::cProfile::getInstance(), nullptr);
  EXPECT_EQ(dialog(), nullptr);
  ASSERT_NE(menu().getCreateProfileDialog(), nullptr);
  EXPECT_FALSE(m_game->findWidget(kCreate, "btnclose"));
  m_game->step(2);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    m_game->saveScreenshot(std::string(dir) + "/profiles_all_deleted.png");
  EXPECT_EQ(profileButtonCaption(*m_game), "") << "no deleted profile's name stays on screen";
}

TEST_F(ProfilesDialog, TheNewButtonStaysEnabledUpToTenProfiles) {
  std::map<std::string, int> many;
  for (int i = 0; i < 10; ++i) many["Q" + std::to_string(i)] = i;
  menus_test::makeProfiles(many, "Q0");
  dialog()->refresh();
  m_game->step(2);
  // P1..P3 and Q0..Q9: thirteen; deleting down to ten enables it again.
  EXPECT_FALSE(m_game->findWidget(kProfiles, "btnnew")->enabled);
  for (const char* name : {"P1", "P2", "P3"}) Engine::cProfile::getInstance()->deleteProfile(name);
  menus_test::makeProfiles({{"Q0", 0}}, "Q0");
  dialog()->refresh();
  m_game->step(2);
  EXPECT_TRUE(m_game->findWidget(kProfiles, "btnnew")->enabled);
  menus_test::makeProfiles({{"Q0", 0}, {"R", 0}}, "Q0");
  m_game->step(2);
  EXPECT_FALSE(m_game->findWidget(kProfiles, "btnnew")->enabled);
}

// Nine rows show at once. With eleven profiles the list's thumb appears right
// of the rows; dragged to the foot of its track it brings the last profile
// into view, where a click selects it. With three there is nothing to scroll
// and no thumb.
TEST_F(ProfilesDialog, MoreProfilesThanRowsScrollWithTheThumb) {
  guiSlider* thumb = dialog()->getList()->getSlider();
  ASSERT_NE(thumb, nullptr);
  EXPECT_FALSE(thumb->isVisible());
  std::map<std::string, int> many;
  for (int i = 0; i < 8; ++i) many["Q" + std::to_string(i)] = i;
  many["P1"] = 100;
  menus_test::makeProfiles(many, "P1");
  dialog()->refresh();
  m_game->step(2);
  ASSERT_EQ(dialog()->getNames().size(), 11u);
  ASSERT_TRUE(thumb->isVisible());
  EXPECT_EQ(dialog()->getList()->getScroll(), 0.0f) << "the first row, the current one, in view";
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    m_game->saveScreenshot(std::string(dir) + "/profiles_eleven.png");

  // The thumb, then the pointer down the track to its foot.
  const Engine::cVector2 top = thumb->m_origin + thumb->getTrackPosition();
  m_game->press(int(top.x), int(top.y));
  for (int y = int(top.y); y <= int(top.y) + thumb->getLength() + 20; y += 24) {
    m_game->movePointer(int(top.x), y);
    m_game->step(1);
  }
  m_game->release(int(top.x), int(top.y) + thumb->getLength() + 20);
  m_game->step(30);
  EXPECT_GT(dialog()->getList()->getScroll(), 1.5f);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    m_game->saveScreenshot(std::string(dir) + "/profiles_scrolled.png");

  // The last row now shows at the foot of the list; a click selects it.
  guiObject* last = dialog()->getList()->getItem(10);
  ASSERT_NE(last, nullptr);
  const Engine::cVector2 row = last->getOrigin() + last->getPosition();
  m_game->click(int(row.x) + 100, int(row.y) + 20);
  m_game->step(3);
  EXPECT_EQ(dialog()->getList()->m_selected, 10);
  ASSERT_TRUE(m_game->clickWidget(kProfiles, "btnok"));
  m_game->step(2);
  EXPECT_EQ(currentProfileName(), "Q7");
}

TEST(DamagedProfile, ABrokenProfileListShowsTheNoticeAndForcesANewProfile) {
  test::GameDriver::Options options;
  options.userFiles["BastionLine/profiles/profiles.xml"] = "<broken";
  auto game = startMenu(std::move(options));
  ASSERT_NE(getDefectiveProfileDialog(), nullptr);
  EXPECT_TRUE(getDefectiveProfileDialog()->isVisible());
  EXPECT_EQ(Engine::cProfile::getInstance(), nullptr);
  // The notice takes the input first; closing it leaves the forced dialog.
  ASSERT_TRUE(game->clickWidget("mainmenu/defective_profile_dlg.xml", "close_btn"));
  EXPECT_TRUE(game->stepUntil([] { return menu().getCreateProfileDialog() != nullptr; },
                              menus_test::kFlowFrames));
  EXPECT_FALSE(getDefectiveProfileDialog()->isVisible());
  EXPECT_EQ(currentProfileName(), "");
  EXPECT_FALSE(game->findWidget(kCreate, "btnclose"));
}

TEST(DamagedProfile, ASecondDamageReplacesTheNotice) {
  auto game = startMenu();
  showDefectiveProfileDialog();
  cDefectiveProfileDlg* first = getDefectiveProfileDialog();
  showDefectiveProfileDialog();
  EXPECT_NE(getDefectiveProfileDialog(), first);
  EXPECT_TRUE(getDefectiveProfileDialog()->isVisible());
}

}  // namespace
