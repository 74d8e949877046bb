// The events in the running game: every profile's events file, an offer taken
// through its card's get button (once, also across a kill and a restart), and
// the balloon over the screen the player is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "../shell/StubScreens.h"
#include "App/ModeMachine.h"
#include "Engine/FileSeam.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Events/EventRewards.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "GameDriver.h"
#include "GameStateLink.h"
#include "Gui/union/cCommandHandler.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiObject.h"
#include "Progress/cGameState.h"

namespace eventsingame {

namespace fs = std::filesystem;

// Reads the file at the manager's own path, so the tests compare what is stored and not the events
// in memory. A game with an event manager must be running.
std::string eventsFileText() {
  std::vector<unsigned char> bytes;
  Engine::fileSeam::readWholeFile(getEventManager()->getEventsFilePath(), bytes);
  return std::string(bytes.begin(), bytes.end());
}

// Collects the command's standard output in pieces of up to 4096 bytes until a read gives none.
// The exit status is dropped, and a pipe that cannot be opened gives an empty string, so callers
// notice a failure only by the text.
std::string runCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

// "unique_name=id;" for each event element, as the game's reader sees them.
std::string namesAndIds(const std::string& text) {
  Engine::cXML document(text.data(), text.size());
  std::string out;
  for (int i = 0; i < document.getChildCount(); ++i) {
    Engine::iXML* node = nullptr;
    if (!document.getChildAt(i, node, nullptr)) continue;
    out += std::string(node->getAttributeUtf8("unique_name")) + "=" +
           std::string(node->getAttributeUtf8("id")) + ";";
  }
  return out;
}

// The game over stand-in screens, run until the main menu is up.
struct MenuGame {
  explicit MenuGame(std::map<std::string, std::string> userFiles = {}) {
    test::GameDriver::Options options;
    options.factories = test::stubFactories(script);
    options.userFiles = std::move(userFiles);
    // No exit question: the close box quits at once.
    options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
    script.codes[App::kSplash] = {1};
    game = std::make_unique<test::GameDriver>(std::move(options));
    // The result of this wait is not checked here; a test that depends on the menu checks the mode
    // itself, as firstRunFiles does.
    game->stepUntil(
        [&] { return game->mode() == App::kMainMenu && game->appState() == App::kRunning; }, 300);
  }
  // Takes the user files after the game has quit, so whatever the exit saved is in them and can be
  // handed to the next MenuGame.
  std::map<std::string, std::string> quit() {
    game->closeWindow();
    game->step(2);
    EXPECT_TRUE(game->hasQuit());
    return game->userFiles();
  }
  // Declared before the game, so it is built before the factories are made from it and is
  // destroyed after the game.
  test::StubScript script;
  std::unique_ptr<test::GameDriver> game;
};

// A first run leaves the player's profile; the next start has it loaded.
std::map<std::string, std::string> firstRunFiles() {
  MenuGame first;
  EXPECT_EQ(first.game->mode(), App::kMainMenu);
  return first.quit();
}

TEST(EventsInGame, EveryProfileHasAnEventsFileOfTheDefaultsThatOtherToolsReadAlike) {
  // The first run is over and destroyed before this one is built, so two games never share the
  // global managers.
  MenuGame run(firstRunFiles());
  ASSERT_NE(getEventManager(), nullptr);
  const std::string text = eventsFileText();
  ASSERT_FALSE(text.empty());
  std::set<std::string> names, ids;
  const std::string pairs = namesAndIds(text);
  // Cuts the pairs apart: in "a=1;b=2;" the first round has eq 1 and end 3, giving "a" and "1",
  // and goes on at 4. An insert that returns false means a name or id occurs twice.
  for (std::size_t at = 0; at < pairs.size();) {
    const std::size_t eq = pairs.find('=', at), end = pairs.find(';', at);
    EXPECT_TRUE(names.insert(pairs.substr(at, eq - at)).second);
    EXPECT_TRUE(ids.insert(pairs.substr(eq + 1, end - eq - 1)).second);
    at = end + 1;
  }
  EXPECT_EQ(names.size(), 22u) << pairs;  // 3 offers, 19 achievements
  for (const char* refused : {"HoldTheLine", "Messenger", "twitter", "rateme"})
    EXPECT_EQ(names.count(refused), 0u) << refused;

  // xmllint accepts the file, and Python's parser reads the same pairs.
  test::TempDir dir;
  const fs::path file = dir.path() / "events.xml";
  test::writeFile(file, text);
  // The xmllint check runs only where the tool is installed. Python has no such way out: without
  // it the output is empty and the comparison below fails.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
  }
  // The elements are sorted by tag because the strings are compared whole, so the order counts
  // too. The empty end keeps print from adding a newline that the game's string lacks.
  const std::string python = runCommand(
      "python3 -c \"import sys, xml.etree.ElementTree as T; "
      "print(''.join(e.get('unique_name') + '=' + e.get('id') + ';' "
      "for e in sorted(T.parse(sys.argv[1]).getroot(), key=lambda e: e.tag)), end='')\" '" +
      file.string() + "'");
  EXPECT_EQ(python, pairs);

  // Load then save writes the same content.
  getEventManager()->load();
  // The events file is written during a step, so the reloaded events need one before the text is
  // compared.
  run.game->step();
  EXPECT_EQ(eventsFileText(), text);
  run.quit();
}

TEST(EventsInGame, AProfileSwitchReloadsAndARecreationStartsFromTheDefaults) {
  MenuGame run(firstRunFiles());
  cEventInfo* offer = getEventManager()->findEvent("supply_drop");
  ASSERT_NE(offer, nullptr);
  offer->complete();
  run.game->step();
  ASSERT_TRUE(getEventManager()->findEvent("supply_drop")->isDone());

  // Another player: a profile of its own, with offers not yet taken.
  delete Engine::cProfile::getInstance();
  // The old profile is deleted first, so only one exists at a time. The game state is reloaded
  // after the switch, and the events are looked up anew instead of through the earlier pointer.
  new Engine::cProfile("B");
  App::reloadGameState();
  run.game->step();
  ASSERT_NE(getEventManager()->findEvent("supply_drop"), nullptr);
  EXPECT_FALSE(getEventManager()->findEvent("supply_drop")->isDone());

  // Back to the first player, who has taken it.
  delete Engine::cProfile::getInstance();
  new Engine::cProfile(cGameState::kDefaultProfileName);
  App::reloadGameState();
  run.game->step();
  EXPECT_TRUE(getEventManager()->findEvent("supply_drop")->isDone());

  cGameState::getInstance()->recreateProfile();
  // Right after the recreation the file is a bare root; the step that follows fills it with the
  // default events again, supply_drop among them and not done.
  EXPECT_EQ(eventsFileText(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n");
  run.game->step();
  EXPECT_FALSE(getEventManager()->findEvent("supply_drop")->isDone());
  EXPECT_NE(eventsFileText().find("supply_drop"), std::string::npos);
  run.quit();
}

// The offer's card as the bank's free page builds it: its layout node and
// the offer's own action.
std::unique_ptr<cConfigurableGuiUnion> offerCard(const char* name) {
  // The name must be one of the manager's events, as the result is used without a check.
  cEventInfo* offer = getEventManager()->findEvent(name);
  auto card = std::make_unique<cConfigurableGuiUnion>(1, nullptr, nullptr);
  card->load(offer->findConfigNode("free_page"));
  card->setCommandHandler(offer->createAction());
  return card;
}

TEST(EventsInGame, AnOfferIsTakenOnceAndAKillRightAfterwardsKeepsBalanceAndOfferInStep) {
  std::map<std::string, std::string> afterTake;
  {
    MenuGame run(firstRunFiles());
    const int stars = cGameState::getInstance()->getStars();
    auto card = offerCard("daily_ration");
    // An update of zero seconds brings the button and the check box in line with the offer without
    // any time passing.
    card->update(0.0f);
    EXPECT_TRUE(card->getChild("get")->m_visible);
    EXPECT_FALSE(card->getChild("check_box")->m_visible);
    // The second tap must change nothing: the balance rises by 10, not 20, and only one use is
    // reported.
    for (int tap = 0; tap < 2; ++tap) {
      card->getCommandHandler()->execute("get");
      card->update(0.0f);
    }
    EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 10);
    EXPECT_FALSE(card->getChild("get")->m_visible);
    EXPECT_TRUE(card->getChild("check_box")->m_visible);
    int reports = 0;
    for (const test::ReportedEvent& report : run.game->reportedEvents())
      if (report.name == "use_get_free") {
        ++reports;
        ASSERT_FALSE(report.pairs.empty());
        EXPECT_EQ(report.pairs[0],
                  (std::pair<std::string, std::string>{"item_id", "daily_ration"}));
      }
    EXPECT_EQ(reports, 1);
    // The balloon says how many stars came.
    run.game->stepUntil([] { return getNotifications()->getState() == cNotification::kShown; },
                        120);
    const auto message = run.game->findWidget("common/notifications.xml", "message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "You received 10 stars.");
    // Killed now: the disk as it is, no shut-down.
    afterTake = run.game->userFiles();
    // The card goes while the game it was built from is still running.
    card.reset();
    run.quit();
  }
  MenuGame restarted(afterTake);
  // The first run starts with no stars, so the balance is exactly 10: 0 would mean the reward was
  // lost, 20 that it was given twice.
  EXPECT_EQ(cGameState::getInstance()->getStars(), 10);
  ASSERT_NE(getEventManager()->findEvent("daily_ration"), nullptr);
  EXPECT_TRUE(getEventManager()->findEvent("daily_ration")->isDone());
  restarted.quit();
}

TEST(EventsInGame, TheBalloonSlidesOverTheMainMenuAndBackOneAtATime) {
  MenuGame run;
  run.game->step();
  const test::Screenshot menu = run.game->screenshot();
  // Kind 2 pays coins and kind 1 stars, as the two messages below show; both are granted before a
  // step, so the second has to queue.
  grantEventReward(2, 75);
  grantEventReward(1, 5);
  cNotification* queue = getNotifications();
  ASSERT_NE(queue, nullptr);
  EXPECT_FALSE(queue->isIdle());
  ASSERT_TRUE(run.game->stepUntil([&] { return queue->getState() == cNotification::kShown; }, 60));
  run.game->step();
  const test::Screenshot shown = run.game->screenshot();
  run.game->saveScreenshot(fs::path(GAME_BINARY_DIR) / "events_balloon_over_menu.png");
  ASSERT_EQ(shown.width, 1024u);
  ASSERT_EQ(shown.height, 768u);
  const auto back = run.game->findWidget("common/notifications.xml", "message");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, "You received 75 coins.");
  // Only the balloon's band at the top centre changed.
  EXPECT_GT(shown.differingShare(menu), 0.02);
  EXPECT_LT(shown.differingShare(menu), 0.2);
  EXPECT_EQ(queue->getQueueSize(), 1u) << "the second waits its turn";
  // The state returns to kIdle between the balloons while the second is still queued, so the end
  // of the test waits for isIdle() instead.
  ASSERT_TRUE(run.game->stepUntil([&] { return queue->getState() == cNotification::kIdle; }, 400));
  ASSERT_TRUE(run.game->stepUntil([&] { return queue->getState() == cNotification::kShown; }, 60));
  EXPECT_EQ(run.game->findWidget("common/notifications.xml", "message")->text,
            "You received 5 stars.");
  ASSERT_TRUE(run.game->stepUntil([&] { return queue->isIdle(); }, 400));
  run.game->step();
  // A share of 0.001 allows about 786 of the 786432 pixels to differ.
  EXPECT_LT(run.game->screenshot().differingShare(menu), 0.001) << "nothing is left behind";
  run.quit();
}

}  // namespace eventsingame
