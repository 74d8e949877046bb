/*
 * Runs a repeatable reward offer: completing it pays stars or coins and starts a cooldown, and
 * update() calls reset() once that cooldown has run out. The done flag ties the two together,
 * since it blocks a second payment and arms the reset. Amount, cooldown and currency come from the
 * free_page config on construction, while the save adds just the countdown's end to the base
 * state. For certain event names, completion also stamps the game state, queues an achievement or
 * opens a page.
 */
#include "Events/cFreeMoneyEventInfo.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iReportSystem.h"
#include "Events/EventChange.h"
#include "Events/EventRewards.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cShareWithFriendsEvent.h"
#include "Progress/cGameState.h"

namespace {

constexpr float kSecondsPerHour = 3600.0f;
// Achievements a social post unlocks.
constexpr int kFrontLineBulletin = 21;
constexpr int kSparrowMail = 22;

std::int64_t nowSeconds() { return Engine::getCurrentTimeMs() / 1000; }

void queueAchievement(int id) {
  if (cNotification* queue = getNotifications()) {
    cNotificationRequest request;
    request.id = id;
    queue->addNotification(request);
  }
}

}  // namespace

cFreeMoneyEventInfo::cFreeMoneyEventInfo(const std::string& uniqueName)
    : cEventInfo(kEventFreeMoney, uniqueName) {
  loadSettings();
}

cFreeMoneyEventInfo::cFreeMoneyEventInfo(Engine::iXML* node) : cEventInfo(node) {
  if (node && m_isDone) {
    long long finish = 0;
    Engine::parseLongLong(finish, node->getAttributeUtf8("finish_time"));
    // The save holds whole seconds and the timer takes milliseconds, so 1700000000 becomes
    // 1700000000000.
    m_countdown.setEndTime(finish * 1000);
    m_countdownStarted = true;
  }
  loadSettings();
}

void cFreeMoneyEventInfo::loadSettings() {
  Engine::iXML* settings = findConfigNode("free_page");
  if (!settings) return;
  Engine::parseInt(m_amount, settings->getAttributeUtf8("amount"));
  float hours = 0.0f;
  Engine::parseFloat(hours, settings->getAttributeUtf8("coldown"));
  // Hours in the config, seconds in the member: 1.5 becomes 5400. With a cooldown of zero,
  // update() never resets a done event.
  m_cooldown = hours * kSecondsPerHour;
  const std::string_view reward = settings->getAttributeUtf8("reward_type");
  m_rewardType = reward == "stars" ? kRewardStars : reward == "coins" ? kRewardCoins : kRewardNone;
}

void cFreeMoneyEventInfo::save(Engine::cXML* node) const {
  cEventInfo::save(node);
  if (!node) return;
  // Zero is written while no countdown has been started. Otherwise the part below a second is cut
  // off.
  const std::int64_t finish = m_countdownStarted ? m_countdown.getEndTime() / 1000 : 0;
  node->setAttribute("finish_time", std::to_wstring(static_cast<long long>(finish)));
}

void cFreeMoneyEventInfo::update(float) {
  if (m_isDone && m_cooldown > 0.0f && m_countdown.getRemaining() <= 0.0f) reset();
}

void cFreeMoneyEventInfo::complete() {
  // Without this check a repeated call would pay again and restart the cooldown.
  if (m_isDone) return;
  cEventInfo::complete();
  m_countdown.start(m_cooldown);
  m_countdownStarted = true;
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string place = currentEventPlace();
    reports->reportEvent("use_get_free", "item_id", m_uniqueName.c_str(), "whereis", place.c_str(),
                         nullptr);
  }
  cGameState* state = cGameState::getInstance();
  if (m_uniqueName == "facebookpost") {
    if (state) state->setLongValue("last_facebook_posted", static_cast<long>(nowSeconds()));
    queueAchievement(kFrontLineBulletin);
  } else if (m_uniqueName == "twitter") {
    if (state) state->setLongValue("last_twitted", static_cast<long>(nowSeconds()));
    queueAchievement(kSparrowMail);
  } else if (m_uniqueName == "rateme") {
    // The page opens just while rateme_no is zero or unset. The reward below is paid in either
    // case.
    if (state && state->getIntValue("rateme_no", 0) == 0) {
      const std::string address = state->getSettingString("RateMeUrl");
      if (!address.empty()) Engine::openUrl(address.c_str());
    }
  }
  grantEventReward(m_rewardType, getAmount());
}

int cFreeMoneyEventInfo::getAmount() const {
  // A running share-with-friends offer may name another amount for this one.
  int shared = 0;
  return findShareReward(m_uniqueName, shared) ? shared : m_amount;
}
