// cShareWithFriendsEvent: the share-with-friends offer (unique name
// "shareWithFriends"). For "hours" hours it asks the player to take the free
// offers listed under "share_with_friends" of "game/default_events.xml";
// while it runs each listed offer pays the reward the list gives it, and when
// every listed offer that exists is done in time the player gets "reward"
// stars, once. An offer whose time runs out completes without reward.
//
// Only the countdown's end ("finish_time", whole seconds since 1970) is
// stored with the event; the rest comes from the defaults each time it is
// built. It owns its dialog, made at the first showDialog.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Events/cEventInfo.h"
#include "Widgets/cRealTimeCountDown.h"

class cShareWithFriendsDialog;

class cShareWithFriendsEvent : public cEventInfo {
 public:
  // A fresh offer: the listed offers run again (a done one is reset, the
  // others announced as changed so their displays show the new rewards).
  cShareWithFriendsEvent();
  explicit cShareWithFriendsEvent(Engine::iXML* node);
  // Closes the dialog (so the dialogs manager no longer holds it), then
  // deletes it.
  ~cShareWithFriendsEvent() override;

  void save(Engine::cXML* node) const override;
  // Completes the offer once every listed offer is done, or its time is over.
  void update(float elapsedSeconds) override;
  // Done; listed offers not done are announced again (their own amounts
  // return); stars granted only while time is left.
  void complete() override;
  // Opens the dialog ("bank/share_with_friends.xml"), made on first use.
  void showDialog();
  // "hh:mm:ss" left, empty once over.
  std::wstring getRemainingText() const { return m_countdown.getRemainingText(); }
  Engine::iXML* getMessageConfig() const { return findMessageLayout(m_uniqueName); }

  const std::map<std::string, int>& getChildRewards() const { return m_childRewards; }
  int getReward() const { return m_reward; }
  const cRealTimeCountDown& getCountdown() const { return m_countdown; }
  cShareWithFriendsDialog* getDialog() const { return m_dialog.get(); }

 private:
  void loadConfig();

  std::map<std::string, int> m_childRewards;
  int m_reward = 0;
  cRealTimeCountDown m_countdown;
  std::unique_ptr<cShareWithFriendsDialog> m_dialog;
};

// The running share-with-friends offer's reward for the listed offer of that
// name; false when no running offer lists it.
bool findShareReward(const std::string& offerName, int& reward);
