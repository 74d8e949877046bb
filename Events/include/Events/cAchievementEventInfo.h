// cAchievementEventInfo: the reward of one achievement. Its progress follows
// the achievement (kept by the notification queue); one without a reward is
// completed when the progress reaches 100, one with a reward waits for the
// player to take it and grants it once.
//
// The reward comes from the achievement's item in "common/notifications.xml"
// ("amount", "reward_type"); an amount that is no whole number in 0..10000
// pays nothing, with one "(WW) " line.
#pragma once

#include "Events/cEventInfo.h"

class cAchievementEventInfo : public cEventInfo {
 public:
  // Achievement ids are 0 to 25; kNoAchievement stands for none.
  static constexpr int kNoAchievement = 26;

  // A new event counts as seen.
  explicit cAchievementEventInfo(int achievementId);
  // A stored notification item name is read as its achievement name.
  explicit cAchievementEventInfo(Engine::iXML* node);

  // Once: done, reward granted, "unlock_award" and "use_get_free" reported.
  void complete() override;
  // An achievement's reward is taken once per profile.
  bool paysOnce() const override;

  // The achievement's notification item, or its child of that name when the
  // name is not empty; null when missing.
  Engine::iXML* findNotificationItem(const std::string& childName) const;

  int getAchievementId() const { return m_achievementId; }
  int getProgress() const { return m_progress; }
  void setProgress(int percent) { m_progress = percent; }
  int getRewardType() const { return m_rewardType; }
  int getRewardAmount() const { return m_rewardAmount; }

 private:
  void loadReward();

  int m_achievementId = kNoAchievement;
  int m_progress = 0;
  int m_rewardType = 0;
  int m_rewardAmount = 0;
};
