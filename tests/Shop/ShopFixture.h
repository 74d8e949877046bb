// The shop's money over real engine parts: a data folder with the files a
// test writes, a user folder under a temporary XDG data home, the real file
// and resource managers and constants, a game state over a saved profile,
// the event registry, the dummy store and a recorded report system.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/cInAppPurchase.h"
#include "Engine/cProfile.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "FakeReportSystem.h"
#include "GameStateSetup.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/PaymentsGroup.h"
#include "Shop/cPurchaseCatalog.h"
#include "Shop/cPurchaseListener.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace shoptest {

// Packs of the bank: a 100-coin pack translated to another product in group
// "B", a star pack, and a key listed twice.
inline const char* kPurchases =
    "<purchases><payments>"
    "<a purchase_key=\"coins_100\" default_price=\"$0.99\" amount=\"100\" currency=\"coins\"/>"
    "<b purchase_key=\"  stars_15 extra\" default_price=\"$1.99\" amount=\"15\" currency=\"stars\"/>"
    "<c purchase_key=\"coins_100_b\" default_price=\"$1.49\" amount=\"120\" currency=\"coins\"/>"
    "<d purchase_key=\"coins_100\" default_price=\"$9\" amount=\"1\"/>"
    "<e purchase_key=\"odd\" currency=\"Stars\" amount=\"\"/>"
    "</payments><groups>"
    "<g group=\"B\"><t src=\"coins_100\" dst=\"wrong\"/></g>"
    "<g group=\"B\"><t src=\"coins_100\" dst=\"coins_100_b\"/></g>"
    "<g group=\"A\"><t src=\"stars_15\" dst=\"stars_15_a\"/></g>"
    "</groups></purchases>";

class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    writeData("sys/constants.xml",
              "<constants><game app_directory=\"Game\" profiles=\"profiles\"/></constants>");
    writeData("common/purchases.xml", kPurchases);
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << m_log;
    stop();
    Engine::cProfile::clearAllValues();
    Engine::setDebugSink({});
  }
  void writeData(const std::string& name, const std::string& text) {
    test::writeFile(m_root.path() / "data" / name, text);
  }
  void start() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_reports = new test::FakeReportSystem();
    test::startGameState();
    new cEventManager();
    new cNotification();
    new cPurchaseCatalog();
    new cPurchaseListener();
    new Engine::cDummyInAppPurchase();
  }
  void stop() {
    delete Engine::cInAppPurchase::getInstance();
    delete cPurchaseListener::getInstance();
    delete cPurchaseCatalog::getInstance();
    delete cNotification::getInstance();
    delete cEventManager::getInstance();
    test::stopGameState();
    delete m_reports;
    m_reports = nullptr;
    m_resources.reset();
    m_constants.reset();
    m_files.reset();
    resetPaymentsGroup();
  }
  void restart() {
    stop();
    Engine::cProfile::clearAllValues();
    start();
  }
  cGameState& state() { return *cGameState::getInstance(); }
  int count(const std::string& report) const { return m_reports->count(report); }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  test::FakeReportSystem* m_reports = nullptr;
};

}  // namespace shoptest
