// cFacebookComponent: the game's one gateway to the social network. The
// facade creates the implementation (the offline network), keeps the
// player's record and the users met by id, and offers every request to the
// rest of the game as static calls.
//
// One facade at a time: constructing a second one throws the engine error
// "Object already exist." and createFacebookComponent returns null while one
// exists. The facade owns the implementation, which owns the delegate.
// Without a facade (the standard start-up makes none) every request does
// nothing and the login state is 0.
#pragma once

#include <deque>
#include <string>

#include "Engine/cSingleton.h"
#include "Social/socialUserRecord.h"

class cFacebookComponentImpl;
class iFacebookDelegate;

class cFacebookComponent : public Engine::cSingleton<cFacebookComponent> {
 public:
  // Login state while no facade exists.
  static constexpr int kNoComponent = 0;

  // The offline implementation with this delegate (owned from here on), then
  // its load and init.
  explicit cFacebookComponent(iFacebookDelegate* delegate);
  // The same with a parameter for the implementation; init only, no load.
  cFacebookComponent(const std::string& parameter, iFacebookDelegate* delegate);
  virtual ~cFacebookComponent();

  virtual void sendGift(int value1, int value2, int value3, int value4, int value5, int value6);

  // The player's record for the player's id; else the first user met with
  // that id; else a new placeholder (kind 3) for the id. References stay
  // valid for the facade's life.
  socialUserRecord& getUser(const std::string& id);
  const socialUserRecord& getPlayer() const { return m_player; }
  std::size_t getUserCount() const { return m_users.size(); }

  // The current facade's implementation, or null.
  static cFacebookComponentImpl* getImpl();
  static int getLoginState();
  // Empty while no facade exists.
  static const std::string& getParameter();
  static void setParameter(const std::string& text);

  // Forwarded to the implementation unchanged; nothing without a facade.
  static void refreshInfo();
  static void login(int requestId, int reserved);
  static void logout(int value1, int value2);
  static void getUserInfo(const std::string& userId, int requestId, int reserved);
  static void getUserFriends(const std::string& userId, int requestId, int reserved);
  static void getUserGameFriends(const std::string& userId, int requestId, int reserved);
  static void getGroupInfo(int value1, int requestId, int value3);
  static void isUserLikedGroup(int value1, int value2, int requestId, int value4);
  static void doUserLikeGroup(int value1, int value2, int value3, int value4);
  static void postFeed(int value1, int value2, int value3, int value4, int requestId, int value6);
  static void sendRequest(int value1, int value2, int value3, int value4, int requestId,
                          int value6);
  static void sendRequest(int value1, int value2, int requestId, int value4);
  static void getUserScore(int value1, int requestId, int value3);
  static void setUserScore(const std::string& userId, int score, int requestId, int reserved);
  static void setUserScore(int value1, int requestId, int value3);
  static void reservedOperation(int value1, int value2);

 private:
  cFacebookComponentImpl* m_impl = nullptr;  // owned
  socialUserRecord m_player;
  // A deque: appending never moves the records already handed out.
  std::deque<socialUserRecord> m_users;
};

// A new facade over the offline network, or null (creating nothing, the
// delegate staying the caller's) when the delegate is null or a facade
// exists already.
cFacebookComponent* createFacebookComponent(iFacebookDelegate* delegate);
// A new offline implementation owning the delegate; the caller owns it.
cFacebookComponentImpl* createFacebookComponentImpl(iFacebookDelegate* delegate);
