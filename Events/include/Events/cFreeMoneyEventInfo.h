// cFreeMoneyEventInfo: a free reward of the bank's free page, stars or coins,
// that the player takes once and that, with a cool-down, is offered again
// that many hours later on the wall clock (also while the game was closed:
// the cool-down's end is stored with the event).
//
// Settings: the child of "free_actions" of "bank/free_page.xml" named like the
// offer, with "amount", "coldown" (hours) and "reward_type" ("stars",
// "coins"); without one the offer grants nothing and never comes back.
#pragma once

#include "Events/cEventInfo.h"
#include "Widgets/cRealTimeCountDown.h"

class cFreeMoneyEventInfo : public cEventInfo {
 public:
  enum Reward : int { kRewardNone = 0, kRewardStars = 1, kRewardCoins = 2 };

  explicit cFreeMoneyEventInfo(const std::string& uniqueName);
  // A done offer continues its cool-down from "finish_time" (whole seconds
  // since 1970).
  explicit cFreeMoneyEventInfo(Engine::iXML* node);

  // Adds "finish_time": the cool-down's end in whole seconds since 1970 (0 for
  // an offer never taken).
  void save(Engine::cXML* node) const override;
  // A done offer whose cool-down ran out is offered again.
  void update(float elapsedSeconds) override;
  // Once: done, the cool-down starts, "use_get_free" is reported, the reward
  // is granted (and saved) with its notification.
  void complete() override;
  // An offer with no cool-down is taken once per profile.
  bool paysOnce() const override { return m_cooldown <= 0.0f; }

  // The amount granted: a pending share-with-friends offer may set another
  // one for this offer; otherwise the configured amount.
  int getAmount() const;
  int getRewardType() const { return m_rewardType; }
  // A player who declines an offer (the rate-me prompt's "no") takes it
  // with no reward.
  void setRewardType(int type) { m_rewardType = type; }
  float getCooldownSeconds() const { return m_cooldown; }
  const cRealTimeCountDown& getCountdown() const { return m_countdown; }

 private:
  void loadSettings();

  int m_rewardType = kRewardNone;
  int m_amount = 0;
  cRealTimeCountDown m_countdown;
  bool m_countdownStarted = false;
  float m_cooldown = 0.0f;
};
