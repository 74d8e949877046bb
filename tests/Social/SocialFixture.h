// The social tests' ground: a temporary data folder with the real file and
// resource managers over it, the debug log captured, the offline network's
// shared users, the share-page state and the operation registry all fresh,
// and a delegate that records every answer it is given.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Social/SocialPages.h"
#include "Social/cFacebookComponent.h"
#include "Social/cFacebookComponentImpl_Dummy.h"
#include "Social/cOperationRegistry.h"
#include "Social/cSurvivalFBDelegate.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace socialtest {

// One answer as the delegate heard it.
struct Answer {
  std::string callback;
  int error = -1;
  int requestId = -1;
  int value = 0;  // login state, liked/posted, or the first request value
  socialUserRecord user{socialUserRecord::kPlaceholder};
  std::vector<socialUserRecord> users;
};

// Records every answer, then passes it on to the game's delegate, so that
// tests see the answers and the operations get them. Counts its deletions.
class RecordingDelegate : public cSurvivalFBDelegate {
 public:
  RecordingDelegate(std::vector<Answer>* answers, int* deletions)
      : m_answers(answers), m_deletions(deletions) {}
  ~RecordingDelegate() override {
    if (m_deletions) ++*m_deletions;
  }
  void onLogin(int error, int state, int id) override {
    add("onLogin", error, id, state);
    cSurvivalFBDelegate::onLogin(error, state, id);
  }
  void onLogout(int error, int state, int id) override { add("onLogout", error, id, state); }
  void onUserInfo(int error, const socialUserRecord& user, int id) override {
    add("onUserInfo", error, id).user = user;
    cSurvivalFBDelegate::onUserInfo(error, user, id);
  }
  void onUserFriends(int error, const std::vector<socialUserRecord>& users, int id) override {
    add("onUserFriends", error, id).users = users;
    cSurvivalFBDelegate::onUserFriends(error, users, id);
  }
  void onGroupInfo(int error, const socialGroupInfo&, int id) override {
    add("onGroupInfo", error, id);
  }
  void onUserLikedGroup(int error, bool liked, int id) override {
    add("onUserLikedGroup", error, id, liked);
    cSurvivalFBDelegate::onUserLikedGroup(error, liked, id);
  }
  void onPostFeed(int error, bool posted, int id) override { add("onPostFeed", error, id, posted); }
  void onSendRequest(int error, int v1, int, int id) override {
    add("onSendRequest", error, id, v1);
  }
  void onSendGift(int error, int v1, int v2, int v3) override {
    add("onSendGift", error, v3, v1);
    cSurvivalFBDelegate::onSendGift(error, v1, v2, v3);
  }
  void onSendRequestShort(int error, int v, int id) override {
    add("onSendRequestShort", error, id, v);
  }
  void onUserScore(int error, const int& score, int id) override {
    add("onUserScore", error, id, score);
  }
  void onSetUserScore(int error, int id) override { add("onSetUserScore", error, id); }
  void onSetUserScoreShort(int error, int id) override { add("onSetUserScoreShort", error, id); }

 private:
  Answer& add(const char* callback, int error, int id, int value = 0) {
    Answer answer;
    answer.callback = callback;
    answer.error = error;
    answer.requestId = id;
    answer.value = value;
    m_answers->push_back(answer);
    return m_answers->back();
  }
  std::vector<Answer>* m_answers;
  int* m_deletions;
};

class SocialFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { m_log.push_back(line); });
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    test::writeFile(m_root.path() / "data" / "sys" / "constants.xml",
                    "<constants><game app_directory=\"Game\" profiles=\"profiles\"/></constants>");
    startServices();
    cFacebookComponentImpl_Dummy::resetOfflineUsers();
    resetSocialPages();
  }
  void TearDown() override {
    if (HasFailure())
      for (const std::string& line : m_log) std::cerr << line << "\n";
    delete cFacebookComponent::getInstance();
    delete cOperationRegistry::getInstance();
    cFacebookComponentImpl_Dummy::resetOfflineUsers();
    resetSocialPages();
    stopServices();
    Engine::setDebugSink({});
  }
  void startServices() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_resources = std::make_unique<Engine::cResourceManager>();
  }
  void stopServices() {
    m_resources.reset();
    m_constants.reset();
    m_files.reset();
  }

  // A data file; the file manager is started again so that it sees it. The
  // resource manager stays: a running game state holds documents of it.
  void writeData(const std::string& name, const std::string& text) {
    test::writeFile(m_root.path() / "data" / name, text);
    m_constants.reset();
    m_files.reset();
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
  }
  // A facade over the offline network whose answers land in m_answers.
  cFacebookComponent& component() {
    cFacebookComponent* made =
        createFacebookComponent(new RecordingDelegate(&m_answers, &m_deletions));
    EXPECT_NE(made, nullptr);
    return *made;
  }
  bool logged(const std::string& part) const {
    for (const std::string& line : m_log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> ids(const std::vector<socialUserRecord>& users) const {
    std::vector<std::string> out;
    for (const socialUserRecord& user : users) out.push_back(user.id);
    return out;
  }

  test::TempDir m_root;
  std::vector<std::string> m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::vector<Answer> m_answers;
  int m_deletions = 0;
};

}  // namespace socialtest
