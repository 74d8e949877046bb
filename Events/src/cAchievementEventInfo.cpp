#include "Events/cAchievementEventInfo.h"

#include <string>
#include <string_view>

#include "Engine/CheckedNumber.h"
#include "Engine/TextUtils.h"
#include "Engine/iReportSystem.h"
#include "Events/AchievementNames.h"
#include "Events/EventChange.h"
#include "Events/EventRewards.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"

namespace {

// No achievement pays more than this; a larger amount is damage.
constexpr long long kMaxRewardAmount = 10000;

// An achievement's reward amount: a whole number in 0..kMaxRewardAmount. One
// that cannot be read or lies outside pays nothing, as a missing amount does;
// a number with text after it ("1e9") pays the number. Each gives one "(WW) "
// line when the event is made (once per achievement as a profile loads).
int readRewardAmount(std::string_view text, const std::string& achievement) {
  return static_cast<int>(Engine::readCheckedInteger(
      text, 0, kMaxRewardAmount, 0,
      "'" + std::string(kNotificationsFile) + "' " + Engine::logExcerpt(achievement) + " amount"));
}

}  // namespace

cAchievementEventInfo::cAchievementEventInfo(int achievementId)
    : cEventInfo(kEventAchievement, getAchievementName(achievementId)),
      m_achievementId(achievementId) {
  loadReward();
  m_isOld = true;
}

cAchievementEventInfo::cAchievementEventInfo(Engine::iXML* node) : cEventInfo(node) {
  m_uniqueName = toAchievementName(m_uniqueName);
  m_achievementId = findAchievementId(m_uniqueName);
  loadReward();
}

Engine::iXML* cAchievementEventInfo::findNotificationItem(const std::string& childName) const {
  if (!isAchievementId(m_achievementId)) return nullptr;
  cEventManager* events = getEventManager();
  Engine::iXML* document = events ? events->getConfigDocument(kNotificationsFile) : nullptr;
  Engine::iXML* items = nullptr;
  if (!document || !document->getChild("items", items) || !items) return nullptr;
  const std::string& name = getAchievementName(m_achievementId);
  const int count = items->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* item = nullptr;
    if (!items->getChildAt(i, item, nullptr) || !item) continue;
    if (item->getAttributeUtf8("name") != name) continue;
    if (childName.empty()) return item;
    Engine::iXML* child = nullptr;
    return item->getChild(childName, child) ? child : nullptr;
  }
  return nullptr;
}

void cAchievementEventInfo::loadReward() {
  Engine::iXML* item = findNotificationItem(std::string());
  if (!item) return;
  m_rewardAmount = readRewardAmount(item->getAttributeUtf8("amount"), m_uniqueName);
  const std::string_view reward = item->getAttributeUtf8("reward_type");
  m_rewardType = reward == "stars" ? 1 : reward == "coins" ? 2 : 0;
  m_progress = cNotification::getAchievementProgress(m_achievementId);
}

bool cAchievementEventInfo::paysOnce() const { return isAchievementId(m_achievementId); }

void cAchievementEventInfo::complete() {
  if (m_isDone) return;
  cEventInfo::complete();
  grantEventReward(m_rewardType, m_rewardAmount);
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string place = currentEventPlace();
    reports->reportEvent("unlock_award", "award_id", m_uniqueName.c_str(), nullptr);
    reports->reportEvent("use_get_free", "item_id", m_uniqueName.c_str(), "whereis", place.c_str(),
                         nullptr);
  }
}
