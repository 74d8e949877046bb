// cFacebookComponentImpl_Dummy: the offline social network. It never talks
// to the network: login succeeds at once, the player and the friends come
// from the data file "facebook_users.xml" or, when that yields no friends,
// from 17 made-up people, and every answer is delivered before the request
// call returns. Only the three user queries need a login; the rest answer
// success whatever the state.
//
// The friends and the player's record are shared by every instance and live
// for the whole process; each user query reads the file again.
#pragma once

#include <vector>

#include "Social/cFacebookComponentImpl.h"
#include "Social/socialUserRecord.h"

class cFacebookComponentImpl_Dummy : public cFacebookComponentImpl {
 public:
  static constexpr const char* kUsersFile = "facebook_users.xml";
  static constexpr int kBuiltInUserCount = 17;

  // Reads the users once (the file, or the built-in people).
  explicit cFacebookComponentImpl_Dummy(iFacebookDelegate* delegate);

  void refreshInfo() override;
  void load() override;
  void init() override;
  void login(int requestId, int reserved) override;
  void logout(int value1, int value2) override;
  void getUserInfo(const std::string& userId, int requestId, int reserved) override;
  void getUserFriends(const std::string& userId, int requestId, int reserved) override;
  void getUserGameFriends(const std::string& userId, int requestId, int reserved) override;
  void getGroupInfo(int value1, int requestId, int value3) override;
  void isUserLikedGroup(int value1, int value2, int requestId, int value4) override;
  void doUserLikeGroup(int value1, int value2, int value3, int value4) override;
  void postFeed(int value1, int value2, int value3, int value4, int requestId, int value6) override;
  void sendRequest(int value1, int value2, int value3, int value4, int requestId,
                   int value6) override;
  void sendGift(int value1, int value2, int value3, int value4, int value5, int value6) override;
  void sendRequest(int value1, int value2, int requestId, int value4) override;
  void getUserScore(int value1, int requestId, int value3) override;
  void setUserScore(const std::string& userId, int score, int requestId, int reserved) override;
  void setUserScore(int value1, int requestId, int value3) override;
  void reservedOperation(int value1, int value2) override;

  // Fills the friends again: the file's users, else the built-in people. A
  // "me" element of the file replaces the player's record, which otherwise
  // keeps what it had.
  static void loadOfflineUsers();
  static const std::vector<socialUserRecord>& offlineUsers();
  static const socialUserRecord& offlineMe();
  // Back to the built-in player and no friends (as at program start), for a
  // new session in the same process.
  static void resetOfflineUsers();
};
