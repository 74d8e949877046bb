// The message server's gifts through the whole game, against a real HTTPS
// server on loopback (certificates made at run time; the test's CA reaches
// the transport through GAME_HTTP_CA_BUNDLE): the request on the wire, the
// message, the credit saved at once, the notifications when it closes, and
// every way the exchange can fail without the menu noticing. The replies'
// shapes are played through the menu's reply handling in one running game.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "Engine/net/iHttpTransport.h"
#include "Events/Notifications/cNotification.h"
#include "Gui/widgets/guiText.h"
#include "LocalServer.h"
#include "MenuFixture.h"
#include "Platform/pfSystem.h"
#include "Widgets/cStarsDialog.h"

namespace {

constexpr const char* kFullReply = R"({"messages":{"msg":"Welcome back!","gift":"100M;5S"}})";

std::string giftConstants(int port, const char* host = "127.0.0.1") {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<constants>\n"
             "  <game window_title=\"Bastion Line\" app_directory=\"BastionLine\" "
             "profiles=\"profiles\" DumpStrings=\"0\"/>\n"
             "  <Time MinFps=\"15\" MaxFps=\"60\"/>\n  <messages host=\"") +
         host + "\" port=\"" + std::to_string(port) + "\"/>\n</constants>\n";
}

class GiftServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new test::TempDir();
    s_server = new test::LocalServer(
        {"python3", test::sourceDir() + "/tests/fixtures/menus/gift_server.py",
         s_dir->path().string()},
        "ports ");
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
    delete s_dir;
    s_dir = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(s_server && s_server->ready()) << s_server->failure();
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    setenv("GAME_HTTP_CA_BUNDLE", (s_dir->path() / "ca.pem").c_str(), 1);
    setReply(kFullReply);
    std::remove((s_dir->path() / "request.txt").c_str());
  }
  void TearDown() override {
    m_game.reset();
    unsetenv("GAME_HTTP_CA_BUNDLE");
    unsetenv("LC_ALL");
    pf::setOnlineCheck(nullptr);
  }

  static void setReply(const std::string& body) {
    std::ofstream(s_dir->path() / "reply.json", std::ios::binary) << body;
  }
  static std::string lastRequest() {
    std::ifstream in(s_dir->path() / "request.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The game up to its running menu with a profile, asking the server on
  // `port`, online.
  void start(int port, const char* host = "127.0.0.1") {
    test::GameDriver::Options options;
    options.dataFiles["sys/constants.xml"] = giftConstants(port, host);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    pf::setOnlineCheck([] { return true; });
    m_game->skipSplash();
    m_game->stepUntil([&] { return m_game->mode() == App::kMainMenu; }, menus_test::kFlowFrames);
  }

  // As start, with a profile made in the first visit of the menu, whose
  // request (nobody to credit yet) is left; the menu is then entered again.
  // `answers`: the server on `port` answers, so the first visit's answer is
  // awaited before the profile is made.
  void startWithProfile(int port, bool answers = true) {
    start(port);
    m_game->stepUntil([&] { return m_game->appState() == App::kRunning; }, menus_test::kFlowFrames);
    // The first visit's answer must come back while there is nobody to
    // credit: a late one would credit the profile made below.
    if (answers) waitForRequest();
    m_game->step(2);
    menus_test::typeText(*m_game, L"Gifts");
    m_game->clickWidget("mainmenu/profile_create.xml", "btnok");
    m_game->step(2);
    App::switchMode(App::kComics, true);
    m_game->stepUntil([&] { return m_game->mode() == App::kComics; }, menus_test::kFlowFrames);
    // Cleared before the menu is entered again: its request may be on the
    // wire at once.
    std::remove((s_dir->path() / "request.txt").c_str());
    App::switchMode(App::kMainMenu, true);
  }

  // Frames, in real time, until the request was answered or a few seconds
  // passed.
  bool waitForAnswer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      m_game->step(1);
      if (cMainMenu::getInstance()->getGiftDialog()) return true;
      if (m_game->logContains("JSON parse error") || m_game->logContains("Srv response error"))
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Frames in real time until the server has seen the request, then a few
  // more for its answer to come back.
  void waitForRequest() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (lastRequest().empty() && std::chrono::steady_clock::now() < deadline) {
      m_game->step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    waitAWhile();
  }

  // Frames for a while in real time (about half a second): long enough for a
  // loopback answer.
  void waitAWhile() {
    for (int i = 0; i < 80; ++i) {
      m_game->step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::unique_ptr<test::GameDriver> m_game;
  static inline test::TempDir* s_dir = nullptr;
  static inline test::LocalServer* s_server = nullptr;
};

TEST_F(GiftServer, AMessageWithGiftsIsShownCreditedSavedAndNotifiedWhenClosed) {
  startWithProfile(s_server->port(0));
  ASSERT_TRUE(waitForAnswer()) << lastRequest();
  EXPECT_EQ(lastRequest(), "device_id=win\napp_id=\nlocale=en\n");
  cMainMenu& menu = *cMainMenu::getInstance();
  ASSERT_NE(menu.getGiftDialog(), nullptr);
  EXPECT_EQ(menu.getGiftDialog()->getText()->getText(), L"Welcome back!");
  // Credited and saved before the player closes the message.
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 100);
  EXPECT_EQ(cGameState::getInstance()->getStars(), 5);
  EXPECT_EQ(Engine::cProfile::getValue<int>("coins"), 100);
  EXPECT_EQ(Engine::cProfile::getValue<int>("stars"), 5);
  EXPECT_EQ(menu.getPendingGifts(), "100M;5S");

  ASSERT_TRUE(m_game->clickWidget(cMainMenu::kGiftLayout, "btnleft"));
  m_game->step(1);
  EXPECT_EQ(menu.getGiftDialog(), nullptr);
  EXPECT_EQ(menu.getPendingGifts(), "");
  // The balloons follow one another: coins first, then stars, each with its amount.
  cNotification* notifications = getNotifications();
  ASSERT_NE(notifications, nullptr);
  std::vector<std::wstring> shown;
  for (int frame = 0; frame < 2000 && shown.size() < 2; ++frame) {
    m_game->step(1);
    auto* message = dynamic_cast<guiText*>(notifications->getWidget(cNotification::kMessage));
    if (notifications->getState() == cNotification::kShown && message &&
        (shown.empty() || shown.back() != message->getText()))
      shown.push_back(message->getText());
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(L"100"), std::wstring::npos) << Engine::wideToUtf8(shown[0]);
  EXPECT_NE(shown[1].find(L"5"), std::wstring::npos) << Engine::wideToUtf8(shown[1]);
  EXPECT_EQ(shown[1].find(L"100"), std::wstring::npos) << Engine::wideToUtf8(shown[1]);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 100);
}

TEST_F(GiftServer, TheLocaleFollowsTheUsersLanguageAndAMessageWaitsForAProfile) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  start(s_server->port(0));
  // Answered, but with no profile to credit nothing is shown.
  waitForRequest();
  EXPECT_EQ(lastRequest(), "device_id=win\napp_id=\nlocale=de\n");
  EXPECT_EQ(cMainMenu::getInstance()->getGiftDialog(), nullptr);
  EXPECT_EQ(Engine::cProfile::getInstance(), nullptr);
  EXPECT_NE(cMainMenu::getInstance()->getCreateProfileDialog(), nullptr);
}

TEST_F(GiftServer, FailedExchangesLeaveTheMenuAsItWas) {
  struct Peer {
    const char* what;
    int port;
  };
  for (const Peer& peer :
       {Peer{"untrusted certificate", s_server->port(1)},
        Peer{"refused connection", s_server->port(3)}, Peer{"no answer", s_server->port(2)}}) {
    start(peer.port);
    waitAWhile();
    EXPECT_EQ(cMainMenu::getInstance()->getGiftDialog(), nullptr) << peer.what;
    EXPECT_EQ(cGameState::getInstance()->getCoins(), 0) << peer.what;
    EXPECT_EQ(m_game->mode(), App::kMainMenu) << peer.what;
    // Leaving the menu drops the request still in flight.
    App::switchMode(App::kComics, true);
    m_game->step(2);
    EXPECT_EQ(cMainMenu::getInstance()->getTransport(), nullptr) << peer.what;
    m_game.reset();
  }
  EXPECT_TRUE(lastRequest().empty());
}

TEST_F(GiftServer, NoHostOrABadOneAsksNobody) {
  for (const char* host : {"", "127.0.0.1/evil?x=", "user@127.0.0.1"}) {
    start(s_server->port(0), host);
    waitAWhile();
    EXPECT_EQ(cMainMenu::getInstance()->getGiftDialog(), nullptr) << host;
    m_game.reset();
  }
  EXPECT_TRUE(lastRequest().empty());
}

struct ReplyCase {
  const char* body;
  bool shown;
  int coins;
  int stars;
};

// The reply handling of the running menu, fed straight (the wire is above).
TEST_F(GiftServer, EveryShapeOfReplyCreditsExactlyWhatItSays) {
  startWithProfile(s_server->port(3), false);  // a port that refuses: nothing comes in
  cMainMenu& menu = *cMainMenu::getInstance();
  const ReplyCase cases[] = {
      {R"({"messages":{"msg":"a","gift":"5S;"}})", true, 0, 5},
      {R"({"messages":{"msg":"a","gift":";5S"}})", true, 0, 5},
      {R"({"messages":{"msg":"a","gift":"5S;;10M"}})", true, 10, 5},
      {R"({"messages":{"msg":"a","gift":"0M;-5S;10X;M;5M "}})", true, 0, 0},
      {R"({"messages":{"msg":"a"}})", true, 0, 0},
      {R"({"messages":{"msg":"a","gift":100}})", true, 0, 0},
      {R"({"messages":{"gift":"100M"}})", false, 0, 0},
      {R"({"errorCode":3,"messages":{"msg":"a","gift":"100M"}})", false, 0, 0},
      {R"([{"messages":{"msg":"a","gift":"100M"}}])", false, 0, 0},
      {R"({"messages":"a"})", false, 0, 0},
      {"<html>error</html>", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const ReplyCase& row : cases) {
    cGameState::getInstance()->setCoins(0);
    cGameState::getInstance()->setStars(0);
    std::vector<char> reply(row.body, row.body + std::string(row.body).size());
    cMainMenu::onGiftMessagesReply(nullptr, &reply, &menu);
    EXPECT_EQ(menu.getGiftDialog() != nullptr, row.shown) << row.body;
    EXPECT_EQ(cGameState::getInstance()->getCoins(), row.coins) << row.body;
    EXPECT_EQ(cGameState::getInstance()->getStars(), row.stars) << row.body;
    if (menu.getGiftDialog()) {
      m_game->character(27);
      m_game->step(1);
    }
  }
  // A huge amount saturates the balance instead of wrapping it.
  cGameState::getInstance()->setCoins(INT_MAX - 10);
  std::string huge = R"({"messages":{"msg":"a","gift":"99999999999M"}})";
  std::vector<char> reply(huge.begin(), huge.end());
  cMainMenu::onGiftMessagesReply(nullptr, &reply, &menu);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), INT_MAX);
}

}  // namespace
