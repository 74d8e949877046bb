// The event registry: one announcement per event and frame with the highest
// code, the defaults a profile gets, and the events file as outside input.
#include <gtest/gtest.h>

#include <set>

#include "Engine/cXML.h"
#include "Events/AchievementNames.h"
#include "Events/EventChange.h"
#include "Events/cAchievementEventInfo.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Events/iEventHandler.h"
#include "EventsFixture.h"

namespace eventstest {

namespace {

// Holds copies and no event pointer, because an event may be gone from the registry by the time a
// test looks at what was heard.
struct Heard {
  std::string name;
  std::uint32_t id;
  int change;
};

class HandlerLog : public iEventHandler {
 public:
  void handleEvent(cEventInfo* event, int change) override {
    heard.push_back({event->getUniqueName(), event->getId(), change});
  }
  std::vector<Heard> heard;
};

class EventRegistry : public EventsFixture {};

TEST_F(EventRegistry, EachEventIsAnnouncedOnceWithItsHighestCode) {
  start();
  frame();
  HandlerLog log;
  events().addHandler(&log);
  // addHandler() itself replays the events already registered; they must not count for the rows.
  log.heard.clear();
  struct Row {
    std::vector<int> posted;
    int announced;
    bool survives;
  };
  // The highest code wins whatever the order of posting: 1 then 0 announces 1, and 0 then 3
  // announces 3, after which the event is gone.
  const std::vector<Row> rows = {
      {{1, 0}, 1, true}, {{0, 3}, 3, false}, {{2, 1}, 2, true}, {{0, 0, 0}, 0, true}};
  for (const Row& row : rows) {
    auto* event = new cEventInfo(kEventSimpleMessage, "note");
    for (int code : row.posted) events().postEvent(event, code);
    // Taken before the dispatch, since the row with code 3 leaves no event to ask afterwards.
    const std::uint32_t id = event->getId();
    events().dispatchChanges(false);
    ASSERT_EQ(log.heard.size(), 1u);
    EXPECT_EQ(log.heard[0].change, row.announced);
    EXPECT_EQ(events().getEvent(id) != nullptr, row.survives);
    // A surviving event is taken out again so that the rows stay independent; the announcement of
    // its removal is cleared with the rest.
    if (row.survives) {
      events().postEvent(events().getEvent(id), kEventRemoved);
      events().dispatchChanges(false);
    }
    log.heard.clear();
  }
  // The log is a local object and the registry keeps its address, so it has to be taken off before
  // it goes out of scope.
  events().removeHandler(&log);
}

TEST_F(EventRegistry, ALateHandlerHearsTheRegisteredEventsInIdOrderButNotThePendingOnes) {
  start();
  frame();
  auto* pending = new cEventInfo(kEventSimpleMessage, "later");
  // Posted but not dispatched: until the next dispatch the event is no part of getEvents().
  events().postEvent(pending, kEventAdded);
  HandlerLog log;
  events().addHandler(&log);
  ASSERT_EQ(log.heard.size(), events().getEvents().size());
  // Strictly rising ids show both the order and that no event is replayed twice.
  for (std::size_t i = 1; i < log.heard.size(); ++i) {
    EXPECT_LT(log.heard[i - 1].id, log.heard[i].id);
    EXPECT_EQ(log.heard[i].change, kEventAdded);
  }
  for (const Heard& heard : log.heard) EXPECT_NE(heard.name, "later");
  events().removeHandler(&log);
}

TEST_F(EventRegistry, CodeTwoCompletesAnEventNotDoneOnceAndOnlyRecordsForADoneOne) {
  start();
  frame();
  cEventInfo* offer = find("daily_stars");
  ASSERT_NE(offer, nullptr);
  const int stars = cGameState::getInstance()->getStars();
  // The reward is paid inside postEvent(), before any dispatch, as the two checks below need no
  // frame.
  events().postEvent(offer, kEventDone);
  EXPECT_TRUE(offer->isDone());
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 15);
  // Posting the code again for a done event pays no second 15 stars and sends no second report.
  events().postEvent(offer, kEventDone);
  frame();
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 15);
  EXPECT_EQ(m_reports->count("use_get_free"), 1);
}

TEST_F(EventRegistry, ANewProfileGetsTheDefaultsWithDistinctIdsAndNothingRefusedOrUnknown) {
  start();
  frame();
  std::set<std::string> names;
  for (const auto& [id, event] : events().getEvents()) {
    EXPECT_EQ(event->getId(), id);
    EXPECT_TRUE(names.insert(event->getUniqueName()).second) << event->getUniqueName();
  }
  // The fixture lists four offers and nine achievements; twitter, HoldTheLine and NoSuchAward drop
  // out, which leaves these ten.
  EXPECT_EQ(names,
            (std::set<std::string>{"daily_stars", "coin_drop", "slow_offer", "ThatsUs", "MoneyCant",
                                   "GreatBattleOfStalingrad", "GreatOperationCrusader",
                                   "GreatOperationOverlord", "TotalSupremacy", "StaunchDefender"}));
  EXPECT_TRUE(logged("'NoSuchAward' is no achievement"));
  const std::string file = eventsFileText();
  for (const char* refused : {"twitter", "HoldTheLine", "NoSuchAward", "HeroOfStalingrad"})
    EXPECT_EQ(file.find(refused), std::string::npos) << refused;
  // A second load adds no copies.
  events().load();
  frame();
  EXPECT_EQ(events().getEvents().size(), names.size());
}

// An achievement's amount that is no whole number of 0..10000 pays nothing,
// one with text after its number pays the number; each says so in one line
// naming the file, the achievement and the text.
TEST_F(EventRegistry, AchievementAmountsThatCannotBePaidAreSaidAndPayNothing) {
  // A number followed by text counts up to that text: "1e9" is read as 1 and pays 1, not a
  // thousand million. Text without a number and values out of range pay 0.
  const struct {
    const char* text;
    int paid;
    const char* fault;  // null: no line
  } rows[] = {
      {"40", 40, nullptr},
      {"abc", 0, "'abc' is not a whole number; 0 is used"},
      {"99999999999", 0, "'99999999999' is outside 0..10000; 0 is used"},
      {"-30", 0, "'-30' is outside 0..10000; 0 is used"},
      {"1e9", 1, "'1e9' has text after its number; 1 is used"},
  };
  const std::string line = "(WW) 'common/notifications.xml' MoneyCant amount ";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    std::string notifications = kNotifications;
    const std::string given = "amount=\"40\"";
    notifications.replace(notifications.find(given), given.size(),
                          std::string("amount=\"") + row.text + "\"");
    writeData("common/notifications.xml", notifications);
    // Cleared just before the restart, so that only the lines of this row's load are counted. No
    // start() comes before the loop: restart() serves as the first start too.
    m_log.clear();
    restart();
    auto* award = dynamic_cast<cAchievementEventInfo*>(find("MoneyCant"));
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getRewardAmount(), row.paid);
    std::size_t lines = 0;
    // Each search begins one character after the last hit, which counts every line with this
    // prefix and so catches a fault reported twice.
    for (std::size_t at = m_log.find(line); at != std::string::npos; at = m_log.find(line, at + 1))
      ++lines;
    EXPECT_EQ(lines, row.fault ? 1u : 0u) << m_log;
    if (row.fault) {
      // The line end is part of the search, so nothing may follow the expected text.
      EXPECT_TRUE(logged(line + row.fault + "\n")) << m_log;
    }
  }
}

TEST_F(EventRegistry, LoadAndSaveGiveTheSameFileAndNamesComeBackWhole) {
  start();
  frame();
  // A name with blanks and the characters XML reserves.
  auto* odd = new cFreeMoneyEventInfo("a b \"<&>\"");
  events().postEvent(odd, kEventAdded);
  // A done event is included so that the comparison covers that state as well as the names.
  find("coin_drop")->complete();
  frame();
  const std::string saved = eventsFileText();
  // The search stops before the ">", which XML allows in an attribute both escaped and plain.
  ASSERT_NE(saved.find("a b &quot;&lt;&amp;"), std::string::npos) << saved;
  restart();
  ASSERT_NE(find("a b \"<&>\""), nullptr);
  EXPECT_TRUE(find("coin_drop")->isDone());
  frame();
  EXPECT_EQ(eventsFileText(), saved);
}

TEST_F(EventRegistry, ADamagedFileIsRepairedAtTheNextSave) {
  start();
  frame();
  // Two copies of one offer, an id held twice, an old item name, kind 9.
  const std::string stored =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>"
      "<event id=\"4\" event_type=\"0\" unique_name=\"daily_stars\" is_done=\"1\" "
      "finish_time=\"1700009999\"/>"
      "<event id=\"5\" event_type=\"0\" unique_name=\"daily_stars\"/>"
      "<event id=\"4\" event_type=\"1\" unique_name=\"KNOW_US\"/>"
      "<event id=\"9\" event_type=\"9\" unique_name=\"strange\"/>"
      "</root>";
  // Asked for now because stop() deletes the event manager that knows the path.
  const std::string path = events().getEventsFilePath();
  stop();
  Engine::cProfile::clearAllValues();
  {
    // stop() took the file manager away, so one is made for this write alone; the block ends its
    // life before start() creates the next.
    Engine::cFileManager files(m_root.path().wstring(), "pack");
    Engine::fileSeam::writeWholeFile(path, stored.data(), stored.size());
  }
  start();
  frame();
  int offers = 0;
  std::set<std::uint32_t> ids;
  for (const auto& [id, event] : events().getEvents()) {
    offers += event->getUniqueName() == "daily_stars";
    EXPECT_TRUE(ids.insert(id).second);
  }
  EXPECT_EQ(offers, 1);
  // The first copy wins with its id and its done mark; the second, id 5 and not done, is dropped.
  EXPECT_EQ(find("daily_stars")->getId(), 4u);
  EXPECT_TRUE(find("daily_stars")->isDone());
  auto* us = dynamic_cast<cAchievementEventInfo*>(find("ThatsUs"));
  ASSERT_NE(us, nullptr);
  // Id 4 already belongs to daily_stars, so the achievement keeps its entry but gets another id,
  // and its old name becomes ThatsUs.
  EXPECT_NE(us->getId(), 4u);
  EXPECT_EQ(us->getAchievementId(), 13);
  // An entry of a kind the registry does not know is left out instead of stopping the load.
  EXPECT_EQ(find("strange"), nullptr);
  EXPECT_EQ(eventsFileText().find("KNOW_US"), std::string::npos);
}

// A full disk while saving: the failure is logged, the last file stays whole
// and the next start reads it.
TEST_F(EventRegistry, ASaveOnAFullDiskIsReportedAndKeepsTheLastFile) {
  start();
  frame();
  find("coin_drop")->complete();
  frame();
  const std::string saved = eventsFileText();
  ASSERT_NE(saved.find("coin_drop"), std::string::npos);
  {
    // The full disk lasts only for this block, so the restart below works with a normal disk
    // again.
    test::DiskFullAt full(64);
    events().save();
  }
  EXPECT_TRUE(logged("(EE) cEventManager: '")) << m_log;
  EXPECT_EQ(eventsFileText(), saved);
  restart();
  EXPECT_TRUE(find("coin_drop")->isDone());
}

// The events file and its backup both gone: an offer taken once stays taken
// (the profile records it), one with a cool-down is offered anew, and one
// line says so.
TEST_F(EventRegistry, AnOfferTakenOnceStaysTakenWhenTheFileAndItsBackupAreLost) {
  start();
  frame();
  // The coins before the offer is taken, so that the check at the end shows it was paid once
  // across both runs.
  const int coins = cGameState::getInstance()->getCoins();
  find("coin_drop")->complete();
  find("daily_stars")->complete();
  frame();
  // The events file is about to go, so the profile on disk is all that can tell the next run that
  // coin_drop was taken.
  cGameState::getInstance()->saveGame();
  const std::string path = events().getEventsFilePath();
  stop();
  Engine::cProfile::clearAllValues();
  {
    Engine::cFileManager files(m_root.path().wstring(), "pack");
    // Without a backup to delete, the test would not show that both copies were lost.
    ASSERT_TRUE(files.fileExists(path + ".backup"));
    files.deleteFile(path);
    files.deleteFile(path + ".backup");
  }
  m_log.clear();
  start();
  frame();
  EXPECT_TRUE(find("coin_drop")->isDone());
  EXPECT_FALSE(find("daily_stars")->isDone());
  // Completing the restored offer again must pay nothing: the total stays at 25 above the start,
  // not 50.
  find("coin_drop")->complete();
  frame();
  EXPECT_EQ(cGameState::getInstance()->getCoins(), coins + 25);
  int lines = 0;
  for (std::size_t at = m_log.find("_event_storage"); at != std::string::npos;
       at = m_log.find("_event_storage", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1) << m_log;
  EXPECT_TRUE(logged("(WW) Events file '" + path + "' and its backup are missing")) << m_log;
}

TEST_F(EventRegistry, WithoutEventsTheFileIsAnEmptyRootAndAQuietFrameWritesNothing) {
  start();
  frame();
  // The file is written within this call; no frame runs before it is read.
  events().removeAll(true);
  EXPECT_EQ(eventsFileText(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n");
  const std::string path = events().getEventsFilePath();
  // With the file deleted, any write by the next frame would show as a new file.
  Engine::iFileManager::getInstance()->deleteFile(path);
  frame();
  EXPECT_FALSE(Engine::iFileManager::getInstance()->fileExists(path));
}

TEST_F(EventRegistry, OldAchievementValuesMoveToTheirNamesOnce) {
  start();
  Engine::cProfile::setValue<unsigned>("KNOW_US", 7);
  buildNotificationNameMap();
  // The old key then reads 0xFFFFFFFF, and the second call below leaves the new key alone: the 9
  // set there is not replaced by the old 7.
  EXPECT_EQ(Engine::cProfile::getValue<unsigned>("KNOW_US"), 0xFFFFFFFFu);
  EXPECT_EQ(Engine::cProfile::getValue<unsigned>("ThatsUs"), 7u);
  Engine::cProfile::setValue<unsigned>("ThatsUs", 9);
  buildNotificationNameMap();
  EXPECT_EQ(Engine::cProfile::getValue<unsigned>("ThatsUs"), 9u);
  // The lookup by number gives a name even for 99, while the lookup by name can answer
  // kNoAchievement, which its callers have to check for.
  EXPECT_EQ(getAchievementName(99), "HeroOfStalingrad");
  EXPECT_EQ(findAchievementId("STALINGRAD_HERO"), cAchievementEventInfo::kNoAchievement);
}

}  // namespace
}  // namespace eventstest
