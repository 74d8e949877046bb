// The tournament's ground: the social fixture plus the game state over a
// real profile in the temporary user folder, the offline network with a
// users file the test writes, a score-server client whose results the test
// emits itself (its own requests fail, as nothing is configured, and are only
// reported when the test updates it), the notification queue, and the clock
// and online check injected.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cProfile.h"
#include "Platform/pfSystem.h"
#include "Progress/cGameState.h"
#include "Social/tournament/ScoreServerOperations.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Social/tournament/cTournamentNotificationQueue.h"
#include "SocialFixture.h"

namespace socialtest {

class TournamentFixture : public SocialFixture {
 protected:
  // 2026-03-10 12:00 UTC.
  static constexpr std::int64_t kNoon = 1773144000000;

  void SetUp() override {
    SocialFixture::SetUp();
    ::setenv("TZ", "UTC", 1);
    tzset();
    pf::setClock([this] { return m_now; });
    pf::setOnlineCheck([this] { return m_online; });
    writeConfiguration();
    Engine::cProfile::clearAllValues();
    bootGame();
  }
  void TearDown() override {
    stopTournament();
    dropGame();
    Engine::cProfile::clearAllValues();
    pf::setClock(nullptr);
    pf::setOnlineCheck(nullptr);
    SocialFixture::TearDown();
  }

  void writeConfiguration() {
    writeData("game/tournament_event_manager.xml",
              "<root><awards first_place=\"50\" second_place=\"30\" third_place=\"20\""
              " stars_per_friend=\"10\"/>"
              "<text string=\"%d new friends: %d stars\"/>"
              "<tournament_world_number value=\"2\"/>"
              "<gift gift_amount=\"5\" gift_message=\"Have some\" gift_text=\"%s sent %d\"/>"
              "</root>");
    writeData("common/messages.xml", "<root><networkisnotawailable string=\"No network\"/></root>");
  }

  // The game state as the application starts it.
  void bootGame() {
    auto* state = new cGameState();
    state->loadGame();
  }
  void dropGame() {
    delete cGameState::getInstance();
    delete Engine::cProfile::getInstance();
  }
  // Quits and starts the game again: the profile goes to disk and comes back.
  void restartGame() {
    stopTournament();
    dropGame();
    Engine::cProfile::clearAllValues();
    bootGame();
  }

  // The whole tournament side, in the order its owner makes it.
  void startTournament(bool loggedIn = true) {
    component();
    if (loggedIn) cFacebookComponent::login(0, 0);
    new cServerScore();
    m_queue = std::make_unique<cTournamentNotificationQueue>();
    m_manager = std::make_unique<cTournamentEventManager>();
  }
  void stopTournament() {
    m_manager.reset();
    m_queue.reset();
    delete cServerScore::getInstance();
    delete cFacebookComponent::getInstance();
  }
  cTournamentEventManager& manager() { return *m_manager; }
  cGameState& game() { return *cGameState::getInstance(); }
  cServerScore& server() { return *cServerScore::getInstance(); }

  // Friends of the offline network: every fourth user of the file is a
  // game friend, so each id here is written with three others between.
  void writeGameFriends(const std::vector<std::string>& ids) {
    std::string users = "<root me=\"users\"><users>";
    int n = 0;
    for (const std::string& id : ids) {
      char name[16];
      std::snprintf(name, sizeof name, "u%03d", n++);
      users += std::string("<") + name + " id=\"" + id + "\" name=\"Friend " + id +
               "\" avatar=\"https://example.invalid/" + id + ".png\"/>";
      for (int gap = 0; gap < 3; ++gap) {
        std::snprintf(name, sizeof name, "u%03d", n++);
        users += std::string("<") + name + " id=\"other" + std::to_string(n) + "\"/>";
      }
    }
    users +=
        "<me id=\"p1\" name=\"Player\" avatar=\"https://example.invalid/p1.png\"/></users></root>";
    writeData("facebook_users.xml", users);
  }
  static std::vector<socialUserRecord> records(const std::vector<std::string>& ids) {
    std::vector<socialUserRecord> out;
    for (const std::string& id : ids)
      out.emplace_back(socialUserRecord::kDelivered, id, "Friend " + id, "", "");
    return out;
  }

  // The score server's answers, as cServerScore reports them.
  void answerTournament(const std::string& id, float seconds) {
    server().m_onGetTournamentId.emit(true, tournamentInfo(id, seconds), nullptr);
  }
  void answerScores(const std::vector<tournamentScoreEntry>& scores) {
    server().m_onGetUsersScore.emit(true, scores, nullptr);
  }
  void answerScoreStored(bool ok, int score) {
    server().m_onUpdateScore.emit(ok, scoreAsUserData(score));
  }
  void failScores() { server().m_onGetUsersScore.emit(false, {}, nullptr); }

  // Steps the manager as the frame loop does.
  void frames(int count = 1, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) {
      m_now += static_cast<std::int64_t>(dt * 1000.0f);
      m_manager->update(dt);
    }
  }

  std::vector<tournamentNotificationKind> waitingKinds() const {
    std::vector<tournamentNotificationKind> out;
    for (const tournamentNotification& n : m_queue->getWaiting()) out.push_back(n.kind);
    return out;
  }

  std::int64_t m_now = kNoon;
  bool m_online = true;
  std::unique_ptr<cTournamentNotificationQueue> m_queue;
  std::unique_ptr<cTournamentEventManager> m_manager;
};

}  // namespace socialtest
