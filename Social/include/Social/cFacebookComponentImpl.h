// cFacebookComponentImpl: the social network behind the facade. One exists
// at a time, owned by the facade (cFacebookComponent). It owns its delegate
// and deletes it with itself; every answer goes to that delegate. Arguments
// named valueN carry nothing the game relies on; request ids come back in
// the answers unchanged.
#pragma once

#include <string>

class iFacebookDelegate;

class cFacebookComponentImpl {
 public:
  static constexpr int kInitialised = 1;
  static constexpr int kLoggedIn = 2;

  // Takes ownership of the delegate (which may be null: answers then go
  // nowhere).
  explicit cFacebookComponentImpl(iFacebookDelegate* delegate);
  cFacebookComponentImpl(const cFacebookComponentImpl&) = delete;
  cFacebookComponentImpl& operator=(const cFacebookComponentImpl&) = delete;
  virtual ~cFacebookComponentImpl();

  // Resources were reloaded.
  virtual void refreshInfo() = 0;
  virtual void load() = 0;
  // Login state 1.
  virtual void init() = 0;
  virtual void login(int requestId, int reserved) = 0;
  virtual void logout(int value1, int value2) = 0;
  virtual void getUserInfo(const std::string& userId, int requestId, int reserved) = 0;
  virtual void getUserFriends(const std::string& userId, int requestId, int reserved) = 0;
  virtual void getUserGameFriends(const std::string& userId, int requestId, int reserved) = 0;
  virtual void getGroupInfo(int value1, int requestId, int value3) = 0;
  virtual void isUserLikedGroup(int value1, int value2, int requestId, int value4) = 0;
  virtual void doUserLikeGroup(int value1, int value2, int value3, int value4) = 0;
  virtual void postFeed(int value1, int value2, int value3, int value4, int requestId,
                        int value6) = 0;
  virtual void sendRequest(int value1, int value2, int value3, int value4, int requestId,
                           int value6) = 0;
  virtual void sendGift(int value1, int value2, int value3, int value4, int value5, int value6) = 0;
  virtual void sendRequest(int value1, int value2, int requestId, int value4) = 0;
  virtual void getUserScore(int value1, int requestId, int value3) = 0;
  virtual void setUserScore(const std::string& userId, int score, int requestId, int reserved) = 0;
  virtual void setUserScore(int value1, int requestId, int value3) = 0;
  virtual void reservedOperation(int value1, int value2) = 0;

  int getLoginState() const { return m_loginState; }
  const std::string& getParameter() const { return m_parameter; }
  void setParameter(const std::string& text) { m_parameter = text; }
  iFacebookDelegate* getDelegate() const { return m_delegate; }

 protected:
  std::string m_parameter;  // kept for the caller; no implementation reads it
  int m_loginState = kInitialised;
  iFacebookDelegate* m_delegate;  // owned
};
