// The events over real engine parts: a data folder with the offers, the
// achievements and their notification items, a user folder under a temporary
// XDG data home, the real file and resource managers, constants, string
// manager, achievements system and a profile; an injected wall clock; the
// analytics reports and the debug log recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cProfile.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "FakeReportSystem.h"
#include "GameStateSetup.h"
#include "Platform/pfSystem.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"
#include "services/cAchievementsSystem.h"

namespace eventstest {

namespace fs = std::filesystem;

inline const char* kDefaultEvents =
    "<default_events>"
    "<free_money><a name=\"daily_stars\"/><b name=\"coin_drop\"/><c name=\"twitter\"/>"
    "<d name=\"slow_offer\"/></free_money>"
    "<achievements><a name=\"ThatsUs\"/><b name=\"MoneyCant\"/><c name=\"NoSuchAward\"/>"
    "<d name=\"HoldTheLine\"/><e name=\"GreatBattleOfStalingrad\"/>"
    "<f name=\"GreatOperationCrusader\"/><g name=\"GreatOperationOverlord\"/>"
    "<h name=\"TotalSupremacy\"/><i name=\"StaunchDefender\"/></achievements>"
    "<post_message body=\"Holding the line!\"/>"
    "</default_events>";

inline const char* kFreePage =
    "<free_page><free_actions>"
    "<daily_stars amount=\"15\" coldown=\"0.5\" reward_type=\"stars\"/>"
    "<coin_drop amount=\"25\" coldown=\"0\" reward_type=\"coins\"/>"
    "<slow_offer amount=\"0\" reward_type=\"none\"/>"
    "</free_actions></free_page>";

// MoneyCant carries 40 coins; the others no reward.
inline const char* kNotifications =
    "<notifications idle_time=\"2\" speed=\"0,100\" start=\"0,-100\" target=\"0,20\">"
    "<background deep=\"10\"><left rect=\"0,0,24,80\"/><middle rect=\"0,0,32,80\"/>"
    "<right rect=\"0,0,24,80\"/></background>"
    "<items>"
    "<i name=\"MoneyCant\" amount=\"40\" reward_type=\"coins\"><pop_up>"
    "<title string=\"Money\"/><message string=\"m\"/></pop_up></i>"
    "<i name=\"ThatsUs\"><pop_up width=\"300\"><message string=\"us\"/></pop_up></i>"
    "<i name=\"TotalSupremacy\"><pop_up><message string=\"all\"/></pop_up></i>"
    "<i name=\"GreatBattleOfStalingrad\"><pop_up/></i>"
    "<i name=\"GreatOperationCrusader\"><pop_up/></i>"
    "<i name=\"GreatOperationOverlord\"><pop_up/></i>"
    "<i name=\"NOTIFICATION_RECIEVE_X_STARS\"><pop_up><message string=\"Got %d stars\"/>"
    "</pop_up></i>"
    "<i name=\"NOTIFICATION_RECIEVE_X_COINS\"><pop_up><message string=\"Got %d coins\"/>"
    "</pop_up></i>"
    "<i name=\"NOTIFICATION_BUY_STARS\"/>"
    "</items></notifications>";

class EventsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    pf::setClock([this] { return m_clockMs; });
    writeData("sys/constants.xml",
              "<constants><game app_directory=\"Game\" profiles=\"profiles\"/></constants>");
    writeData("game/default_events.xml", kDefaultEvents);
    writeData("bank/free_page.xml", kFreePage);
    writeData("common/notifications.xml", kNotifications);
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << m_log;
    stop();
    Engine::cProfile::clearAllValues();
    pf::setClock({});
    Engine::setDebugSink({});
  }

  void writeData(const std::string& name, const std::string& text) {
    test::writeFile(m_root.path() / "data" / name, text);
  }
  // The engine parts, a game state over the current profile (made and saved
  // when new), the registry loaded from it and the notification queue.
  void start() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_achievements = std::make_unique<Engine::cAchievementsSystem>();
    m_reports = new test::FakeReportSystem();
    test::startGameState();
    new cEventManager();
    new cNotification();
    getEventManager()->load();
  }
  void stop() {
    delete cNotification::getInstance();
    delete cEventManager::getInstance();
    test::stopGameState();
    delete m_reports;
    m_reports = nullptr;
    m_achievements.reset();
    m_resources.reset();
    m_constants.reset();
    m_files.reset();
  }
  // A new run of the game over the same user folder.
  void restart() {
    stop();
    Engine::cProfile::clearAllValues();
    start();
  }
  // One frame of the registry and the queue.
  void frame(float seconds = 0.016f) {
    getEventManager()->update(seconds);
    getNotifications()->update(seconds);
  }
  cEventManager& events() { return *getEventManager(); }
  cEventInfo* find(const std::string& name) { return events().findEvent(name); }
  // The events file as the game reads it back (through the file manager).
  std::string eventsFileText() {
    std::vector<unsigned char> bytes;
    Engine::fileSeam::readWholeFile(events().getEventsFilePath(), bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  bool logged(const std::string& text) const { return m_log.find(text) != std::string::npos; }
  std::int64_t& clock() { return m_clockMs; }

  test::TempDir m_root;
  std::string m_log;
  std::int64_t m_clockMs = 1'700'000'000'000;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<Engine::cAchievementsSystem> m_achievements;
  test::FakeReportSystem* m_reports = nullptr;
};

}  // namespace eventstest
