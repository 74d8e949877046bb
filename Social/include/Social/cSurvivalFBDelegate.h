// cSurvivalFBDelegate: the game's side of the social-network component.
// Login, user-info and friends answers go to the operation registered under
// the answer's request id (an id of 0, an id nothing holds any more, or an
// operation of another kind: the answer is dropped). A group "like" answer
// completes the "with friends" achievement and, when positive, the
// "facebook" event; a gift that went out is recorded by the tournament
// manager. Every other answer is ignored. No state; owned by the component.
#pragma once

#include "Social/iFacebookDelegate.h"

class cSurvivalFBDelegate : public iFacebookDelegate {
 public:
  // The achievement a group "like" answer completes.
  static constexpr int kWithFriendsAchievement = 19;
  // The event a positive "like" answer completes.
  static constexpr const char* kSocialEvent = "facebook";

  void onLogin(int error, int loginState, int requestId) override;
  void onLogout(int error, int loginState, int requestId) override {}
  void onUserInfo(int error, const socialUserRecord& user, int requestId) override;
  void onUserFriends(int error, const std::vector<socialUserRecord>& users, int requestId) override;
  void onGroupInfo(int error, const socialGroupInfo& group, int requestId) override {}
  void onUserLikedGroup(int error, bool liked, int requestId) override;
  void onPostFeed(int error, bool posted, int requestId) override {}
  void onSendRequest(int error, int value1, int value2, int requestId) override {}
  void onSendGift(int error, int value1, int value2, int value3) override;
  void onSendRequestShort(int error, int value, int requestId) override {}
  void onUserScore(int error, const int& score, int requestId) override {}
  void onSetUserScore(int error, int requestId) override {}
  void onSetUserScoreShort(int error, int requestId) override {}
  bool onExtraEvent(int value1, int value2, int value3, int value4) override { return false; }
};
