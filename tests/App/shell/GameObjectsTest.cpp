// The game's long-lived objects come from one table: the staged creation makes
// them stage by stage in the table's order, and shut-down deletes them in the
// reverse order. Screens that note which managers exist when they are made and
// deleted show both orders in the running game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "Events/cEventManager.h"
#include "GameDriver.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Progress/cGameState.h"
#include "Progress/cPerks.h"
#include "Progress/cSuppliesControl.h"
#include "Widgets/cToolTip.h"
#include "Shop/cPurchaseCatalog.h"
#include "Shop/cPurchaseListener.h"
#include "StubScreens.h"
#include "Widgets/cGameSoundManager.h"

namespace {

using test::StubScript;

// One letter per manager of the table, in creation order, for each that
// exists now.
std::string managersNow() {
  std::string out;
  const std::pair<bool, char> held[] = {
      {cEventManager::getInstance() != nullptr, 'e'},
      {cDialogsManager::getInstance() != nullptr, 'd'},
      {cGameState::getInstance() != nullptr, 'g'},
      {cSuppliesControl::getInstance() != nullptr, 's'},
      {cPurchaseCatalog::getInstance() != nullptr, 'c'},
      {cPurchaseListener::getInstance() != nullptr, 'l'},
      {cExplodingManager::getInstance() != nullptr, 'x'},
      {cGameSoundManager::getInstance() != nullptr, 'm'},
      {cPerks::getInstance() != nullptr, 'p'},
      {cToolTip::getInstance() != nullptr, 't'},
  };
  for (const auto& [exists, letter] : held)
    if (exists) out += letter;
  return out;
}

class ProbeScreen : public test::StubScreen {
 public:
  ProbeScreen(StubScript& script, int mode, const char* name)
      : StubScreen(script, mode, name), m_log(script.calls), m_name(name) {
    m_log.push_back(m_name + " made " + managersNow());
  }
  ~ProbeScreen() override { m_log.push_back(m_name + " deleted " + managersNow()); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

std::vector<std::string> probes(const StubScript& script) {
  std::vector<std::string> out;
  for (const std::string& call : script.calls)
    if (call.find(" made ") != std::string::npos || call.find(" deleted ") != std::string::npos)
      out.push_back(call);
  return out;
}

TEST(GameObjects, TheTableHoldsTheStagesInOrder) {
  std::vector<std::string> names;
  int previous = 0;
  for (const App::GameObjectRow& row : App::gameObjectRows()) {
    EXPECT_GE(row.stage, previous) << row.row.name << " comes before an earlier stage";
    EXPECT_LT(row.stage, 16) << row.row.name;
    previous = row.stage;
    names.push_back(row.row.name);
  }
  const std::vector<std::string> expected = {"sound decoding",
                                             "main menu pictures decoding",
                                             "achievement names",
                                             "event manager",
                                             "achievements registration",
                                             "dialogs manager",
                                             "game state",
                                             "reminder",
                                             "supplies control",
                                             "purchase catalog",
                                             "purchase listener",
                                             "particle effects",
                                             "main menu",
                                             "mission selection",
                                             "battle",
                                             "shop",
                                             "options",
                                             "game sound manager",
                                             "perks",
                                             "tooltip"};
  EXPECT_EQ(names, expected);
}

TEST(GameObjects, ShutDownDeletesInTheReverseOfTheCreation) {
  StubScript script;
  test::GameDriver::Options options;
  App::GameObjectFactories made = test::stubFactories(script);
  made.mainMenu = [&script] { return new ProbeScreen(script, App::kMainMenu, "menu"); };
  made.options = [&script] { return new ProbeScreen(script, App::kOptions, "options"); };
  options.factories = made;
  auto game = std::make_unique<test::GameDriver>(std::move(options));
  script.codes[App::kSplash] = {1};
  ASSERT_TRUE(game->stepUntil(
      [&] { return game->mode() == App::kMainMenu && game->appState() == App::kRunning; }, 200));
  EXPECT_EQ(managersNow(), "edgsclxmpt") << "every manager after the creation";
  game->stop();
  EXPECT_EQ(managersNow(), "") << "none after shut-down";
  // The screens come at stages 8 and 12, after the particle effects and
  // before the sound manager, the perks and the tooltip; they go the other
  // way round: the options before the menu, both after the tooltip, the
  // perks and the sound manager, both before the particle effects.
  const std::vector<std::string> expected = {
      "menu made edgsclx",
      "options made edgsclx",
      "options deleted edgsclx",
      "menu deleted edgsclx",
  };
  EXPECT_EQ(probes(script), expected);
}

}  // namespace
