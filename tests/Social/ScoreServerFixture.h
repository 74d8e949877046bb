// The score server of tools/score_server on a free loopback port, started once
// per suite with a folder where it records every request's bytes, and a data
// folder whose "game/tournament_cfg.xml" points the client at it. The online
// check is forced on.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LocalServer.h"
#include "Platform/pfSystem.h"
#include "Social/tournament/cServerScore.h"
#include "SocialFixture.h"

namespace socialtest {

class ScoreServerFixture : public SocialFixture {
 protected:
  static void SetUpTestSuite() {
    s_logDir = new test::TempDir();
    s_server =
        new test::LocalServer({"python3", test::sourceDir() + "/tools/score_server/score_server.py",
                               "--log", s_logDir->path().string()},
                              "ports ");
  }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
    delete s_logDir;
    s_logDir = nullptr;
  }

  void SetUp() override {
    SocialFixture::SetUp();
    ASSERT_TRUE(s_server && s_server->ready()) << (s_server ? s_server->failure() : "");
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    pf::setOnlineCheck([] { return true; });
  }
  void TearDown() override {
    delete cServerScore::getInstance();
    pf::setOnlineCheck(nullptr);
    pf::setClock(nullptr);
    SocialFixture::TearDown();
  }

  static std::string serverUrl(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(s_server->port()) + path;
  }
  // A configuration whose three requests go to these paths of the server.
  void configure(const std::string& updatePath, const std::string& usersPath,
                 const std::string& idPath) {
    writeData("game/tournament_cfg.xml",
              "<root><requests>"
              "<request name=\"UpdateScore\" url=\"" +
                  serverUrl(updatePath) +
                  "\"/>"
                  "<request name=\"GetUsersScore\" url=\"" +
                  serverUrl(usersPath) +
                  "\"/>"
                  "<request name=\"GetTournamentId\" url=\"" +
                  serverUrl(idPath) +
                  "\"/>"
                  "</requests></root>");
  }
  // The reference server's own requests.
  void configureReference() {
    configure("/api/UpdateScore", "/api/GetUsersScore", "/api/GetTournamentId");
  }

  // Updates the client until `done` holds (a minute at most).
  static bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      cServerScore::getInstance()->update();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // The requests the server recorded so far, oldest first.
  static std::vector<std::string> recordedRequests() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(s_logDir->path()))
      if (entry.path().extension() == ".req") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      out.push_back(text.str());
    }
    return out;
  }
  // The requests recorded since `before` requests were.
  static std::vector<std::string> requestsSince(std::size_t before) {
    std::vector<std::string> all = recordedRequests();
    return std::vector<std::string>(all.begin() + std::min(before, all.size()), all.end());
  }
  // A POST to the reference server's control path, through the client's own
  // transport kind, waited for.
  static void nextTournament() {
    std::unique_ptr<Engine::iHttpTransport> http(Engine::createHttpTransport());
    bool done = false;
    http->postForm(
        serverUrl("/control/next_tournament").c_str(), 0, Engine::HttpForm(),
        [](Engine::HttpRequest*, std::vector<char>*, void* flag) {
          *static_cast<bool*>(flag) = true;
        },
        &done);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      http->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  static inline test::TempDir* s_logDir = nullptr;
  static inline test::LocalServer* s_server = nullptr;
};

}  // namespace socialtest
