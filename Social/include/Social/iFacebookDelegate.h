// iFacebookDelegate: how the social-network component hands back answers.
// Every answer but onExtraEvent starts with an error (0 success, anything
// else failure) and, where the request carried one, ends with the caller's
// request id. An answer may arrive inside the request call itself, so a
// caller sets its waiting state before it asks. Records and lists passed by
// reference belong to the component and are valid only during the call.
#pragma once

#include <vector>

#include "Social/socialGroupInfo.h"
#include "Social/socialUserRecord.h"

class iFacebookDelegate {
 public:
  virtual ~iFacebookDelegate() = default;

  virtual void onLogin(int error, int loginState, int requestId) = 0;
  virtual void onLogout(int error, int loginState, int requestId) = 0;
  virtual void onUserInfo(int error, const socialUserRecord& user, int requestId) = 0;
  // Answers both friend queries.
  virtual void onUserFriends(int error, const std::vector<socialUserRecord>& users,
                             int requestId) = 0;
  virtual void onGroupInfo(int error, const socialGroupInfo& group, int requestId) = 0;
  virtual void onUserLikedGroup(int error, bool liked, int requestId) = 0;
  virtual void onPostFeed(int error, bool posted, int requestId) = 0;
  virtual void onSendRequest(int error, int value1, int value2, int requestId) = 0;
  virtual void onSendGift(int error, int value1, int value2, int value3) = 0;
  virtual void onSendRequestShort(int error, int value, int requestId) = 0;
  virtual void onUserScore(int error, const int& score, int requestId) = 0;
  virtual void onSetUserScore(int error, int requestId) = 0;
  virtual void onSetUserScoreShort(int error, int requestId) = 0;
  virtual bool onExtraEvent(int value1, int value2, int value3, int value4) = 0;
};
