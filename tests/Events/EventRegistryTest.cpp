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
  log.heard.clear();
  struct Row {
    std::vector<int> posted;
    int announced;
    bool survives;
  };
  const std::vector<Row> rows = {
      {{1, 0}, 1, true}, {{0, 3}, 3, false}, {{2, 1}, 2, true}, {{0, 0, 0}, 0, true}};
  for (const Row& row : rows) {
    auto* event = new cEventInfo(kEventSimpleMessage, "note");
    for (int code : row.posted) events().postEvent(event, code);
    const std::uint32_t id = event->getId();
    events().dispatchChanges(false);
    ASSERT_EQ(log.heard.size(), 1u);
    EXPECT_EQ(log.heard[0].change, row.announced);
    EXPECT_EQ(events().getEvent(id) != nullptr, row.survives);
    if (row.survives) {
      events().postEvent(events().getEvent(id), kEventRemoved);
      events().dispatchChanges(false);
    }
    log.heard.clear();
  }
  events().removeHandler(&log);
}

TEST_F(EventRegistry, ALateHandlerHearsTheRegisteredEventsInIdOrderButNotThePendingOnes) {
  start();
  frame();
  auto* pending = new cEventInfo(kEventSimpleMessage, "later");
  events().postEvent(pending, kEventAdded);
  HandlerLog log;
  events().addHandler(&log);
  ASSERT_EQ(log.heard.size(), events().getEvents().size());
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
  events().postEvent(offer, kEventDone);
  EXPECT_TRUE(offer->isDone());
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 15);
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

TEST_F(EventRegistry, LoadAndSaveGiveTheSameFileAndNamesComeBackWhole) {
  start();
  frame();
  // A name with blanks and the characters XML reserves.
  auto* odd = new cFreeMoneyEventInfo("a b \"<&>\"");
  events().postEvent(odd, kEventAdded);
  find("coin_drop")->complete();
  frame();
  const std::string saved = eventsFileText();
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
  const std::string path = events().getEventsFilePath();
  stop();
  Engine::cProfile::clearAllValues();
  {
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
  EXPECT_EQ(find("daily_stars")->getId(), 4u);
  EXPECT_TRUE(find("daily_stars")->isDone());
  auto* us = dynamic_cast<cAchievementEventInfo*>(find("ThatsUs"));
  ASSERT_NE(us, nullptr);
  EXPECT_NE(us->getId(), 4u);
  EXPECT_EQ(us->getAchievementId(), 13);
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
    test::DiskFullAt full(64);
    events().save();
  }
  EXPECT_TRUE(logged("(EE) cEventManager: '")) << m_log;
  EXPECT_EQ(eventsFileText(), saved);
  restart();
  EXPECT_TRUE(find("coin_drop")->isDone());
}

TEST_F(EventRegistry, WithoutEventsTheFileIsAnEmptyRootAndAQuietFrameWritesNothing) {
  start();
  frame();
  events().removeAll(true);
  EXPECT_EQ(eventsFileText(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n");
  const std::string path = events().getEventsFilePath();
  Engine::iFileManager::getInstance()->deleteFile(path);
  frame();
  EXPECT_FALSE(Engine::iFileManager::getInstance()->fileExists(path));
}

TEST_F(EventRegistry, OldAchievementValuesMoveToTheirNamesOnce) {
  start();
  Engine::cProfile::setValue<unsigned>("KNOW_US", 7);
  buildNotificationNameMap();
  EXPECT_EQ(Engine::cProfile::getValue<unsigned>("KNOW_US"), 0xFFFFFFFFu);
  EXPECT_EQ(Engine::cProfile::getValue<unsigned>("ThatsUs"), 7u);
  Engine::cProfile::setValue<unsigned>("ThatsUs", 9);
  buildNotificationNameMap();
  EXPECT_EQ(Engine::cProfile::getValue<unsigned>("ThatsUs"), 9u);
  EXPECT_EQ(getAchievementName(99), "HeroOfStalingrad");
  EXPECT_EQ(findAchievementId("STALINGRAD_HERO"), cAchievementEventInfo::kNoAchievement);
}

}  // namespace
}  // namespace eventstest
