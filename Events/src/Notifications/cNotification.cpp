// The notification queue. A balloon runs through four states: idle, sliding
// in (down by "speed" per second until it reaches the target's y), shown for
// "idle_time" seconds, and sliding back (until it is at the start's y again).
// Only y decides arrival; the balloon is centred on the screen by its width.
// At most one request is taken per update, so a request whose item shows
// nothing costs one frame and the next one starts on the following frame.
//
// Achievements: completing one (addNotification with its id) saves the game,
// reports 100 to the engine's achievements system and to its event, queues
// the balloon, then re-evaluates the collective achievements 18 and 23, which
// may complete in turn and queue theirs right behind.
#include "Events/Notifications/cNotification.h"

#include <algorithm>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iAchievementsSystem.h"
#include "Engine/iResourceManager.h"
#include "Events/AchievementNames.h"
#include "Events/EventChange.h"
#include "Events/Notifications/cNotificationBack.h"
#include "Events/Notifications/cNotificationControl.h"
#include "Events/cAchievementEventInfo.h"
#include "Events/cEventManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"

namespace {

// The named pop-ups, by notification id.
struct NamedPopUp {
  int id;
  const char* name;
};
// The names are lookup keys, compared character for character with the "name" attributes in
// findPopUp. A spelling changed only here would leave that balloon unshown.
constexpr NamedPopUp kNamedPopUps[] = {
    {26, "START_EFECTIVE_DEFENSE_ACTION"},
    {27, "NOTIFICATION_START_BONUS_ACTION"},
    {28, "NOTIFICATION_BUY_STARS"},
    {29, "NOTIFICATION_BUY_COINS"},
    {30, "NOTIFICATION_START_BEGINNERS_PACK"},
    {31, "NOTIFICATION_BUY_BEGINNERS_PACK"},
    {32, "NOTIFICATION_RECIEVE_X_STARS"},
    {33, "NOTIFICATION_RECIEVE_X_COINS"},
};

// Collective achievements and the achievements they count.
constexpr int kTotalSupremacy = 18;
// The lengths of both part lists are repeated as factors in addNotification (a division by 3 and a
// multiplication by 0.25), so a longer or shorter list needs its factor changed too.
constexpr int kSupremacyParts[] = {15, 16, 17};
constexpr int kMessenger = 23;
constexpr int kMessengerParts[] = {19, 20, 21, 22};

constexpr int kDefaultPopUpWidth = 400;
constexpr float kComplete = 100.0f;

float completedCount(const int* ids, std::size_t count) {
  float done = 0.0f;
  for (std::size_t i = 0; i < count; ++i)
    if (cNotification::isAchievementComplete(ids[i])) done += 1.0f;
  return done;
}

void tagWidget(guiObject* widget, const char* element) {
  widget->m_layoutFile = kNotificationsFile;
  widget->m_layoutElement = element;
}

}  // namespace

// Without the document no background is made, which is why takeNextRequest tests m_back; findPopUp
// then finds nothing and requests are dropped one by one.
cNotification::cNotification() : m_gui(std::make_unique<guiManager>()) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (resources) m_xml.adopt(resources->getXML(kNotificationsFile));
  if (Engine::iXML* root = m_xml.get()) {
    Engine::parseFloat(m_idleTime, root->getAttributeUtf8("idle_time"));
    Engine::parseVector2(m_speed, root->getAttributeUtf8("speed"));
    Engine::parseVector2(m_start, root->getAttributeUtf8("start"));
    Engine::parseVector2(m_target, root->getAttributeUtf8("target"));
    // Sliding in continues from the current y, and takeNextRequest sets only x, so the first
    // balloon depends on this starting position.
    m_position = m_start;
    m_back = new cNotificationBack(kBack, root, "background");
    tagWidget(m_back, "background");
    m_gui->addObject(m_back);
  }
  placeWidgets();
}

cNotification::~cNotification() = default;

// Gives 0 for an id that is no achievement and -1 when there is no achievements system; both read
// as incomplete.
int cNotification::getAchievementProgress(int achievementId) {
  if (!isAchievementId(achievementId)) return 0;
  Engine::iAchievementsSystem* achievements = Engine::iAchievementsSystem::getInstance();
  return achievements ? achievements->getProfileValue(getAchievementName(achievementId)) : -1;
}

bool cNotification::isAchievementComplete(int achievementId) {
  return getAchievementProgress(achievementId) >= 100;
}

// An id that is no achievement is queued unconditionally. An achievement must have an event known
// to the manager and be incomplete, or the request is dropped with no balloon and no report.
void cNotification::addNotification(cNotificationRequest request) {
  if (!isAchievementId(request.id)) {
    m_queue.push_back(request);
    return;
  }
  const std::string& name = getAchievementName(request.id);
  cEventManager* events = getEventManager();
  if (!events || !events->findEvent(name)) return;
  if (isAchievementComplete(request.id)) return;
  // A silent request skips only the save and the report; its event is still updated and its
  // balloon still queued.
  if (!request.silent) {
    if (cGameState* state = cGameState::getInstance()) state->saveGame();
    if (Engine::iAchievementsSystem* achievements = Engine::iAchievementsSystem::getInstance())
      achievements->reportProgress(name, 100);
  }
  updateAchievementEvent(request.id, kComplete);
  m_queue.push_back(request);
  // The id test keeps a collective achievement from evaluating itself again while it is being
  // completed. With two of its three parts done the value is 2 * 100 / 3, about 66.7; with three
  // it is 300 / 3, exactly 100, which completes it.
  if (request.id != kTotalSupremacy)
    setAchievementProgress(
        kTotalSupremacy,
        completedCount(kSupremacyParts, std::size(kSupremacyParts)) * 100.0f / 3.0f);
  if (request.id != kMessenger)
    setAchievementProgress(
        kMessenger, completedCount(kMessengerParts, std::size(kMessengerParts)) * 100.0f * 0.25f);
}

// Progress only moves up: a percentage at or below the stored one changes nothing.
void cNotification::setAchievementProgress(int achievementId, float percent) {
  if (static_cast<float>(getAchievementProgress(achievementId)) >= percent) return;
  // Completion is handed to addNotification, which does the reporting and the event update itself,
  // so neither is repeated here.
  if (percent >= kComplete) {
    cNotificationRequest request;
    request.id = achievementId;
    addNotification(request);
    return;
  }
  if (!isAchievementId(achievementId)) return;
  if (Engine::iAchievementsSystem* achievements = Engine::iAchievementsSystem::getInstance())
    achievements->reportProgress(getAchievementName(achievementId), static_cast<int>(percent));
  updateAchievementEvent(achievementId, percent);
}

void cNotification::updateAchievementEvent(int achievementId, float percent) {
  cEventManager* events = getEventManager();
  if (!events || !isAchievementId(achievementId)) return;
  // An event of another kind under the same name gives null here and is left untouched.
  auto* event =
      dynamic_cast<cAchievementEventInfo*>(events->findEvent(getAchievementName(achievementId)));
  if (!event) return;
  if (static_cast<float>(event->getProgress()) == percent) return;
  event->setProgress(static_cast<int>(percent));
  // Type 0 means the item names neither stars nor coins. With nothing to collect, the event is
  // completed at once; complete() posts its own change, hence the return before postEvent.
  if (event->getRewardType() == 0) {
    if (percent >= kComplete) {
      event->complete();
      return;
    }
    event->setOld(true);
  } else {
    // An event with a reward stays old until it reaches 100, then becomes new but not done, so the
    // reward is still to be collected.
    event->setOld(percent != kComplete);
  }
  events->postEvent(event, kEventChanged);
}

// Only waiting requests go; a balloon already on its way runs to its end.
void cNotification::clearQueue() { m_queue.clear(); }

// An unknown id gives an empty name, for which findPopUp returns null, so the request shows
// nothing.
std::string cNotification::requestName(int id) {
  if (isAchievementId(id)) return getAchievementName(id);
  for (const NamedPopUp& popUp : kNamedPopUps)
    if (popUp.id == id) return popUp.name;
  return std::string();
}

Engine::iXML* cNotification::findPopUp(const std::string& name) const {
  Engine::iXML* root = m_xml.get();
  Engine::iXML* items = nullptr;
  if (name.empty() || !root || !root->getChild("items", items) || !items) return nullptr;
  const int count = items->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* item = nullptr;
    if (!items->getChildAt(i, item, nullptr) || !item) continue;
    if (item->getAttributeUtf8("name") != name) continue;
    Engine::iXML* popUp = nullptr;
    // The first item with the name decides: if it has no "pop_up", later items of that name are
    // not tried.
    return item->getChild("pop_up", popUp) ? popUp : nullptr;
  }
  return nullptr;
}

guiObject* cNotification::getWidget(int id) const { return m_gui->getObject(id); }

// The x position is minus half the balloon's width, so adding half the screen centres it: 1024
// wide with a 400 balloon gives 512 - 200 = 312.
void cNotification::placeWidgets() {
  const float half = static_cast<float>(gfxRenderer::screenWidth() / 2);
  m_gui->setOriginAll(Engine::cVector2(m_position.x + half, m_position.y));
}

void cNotification::forgetRequests(NotificationTextCallback callback, std::intptr_t value) {
  const auto matches = [&](const cNotificationRequest& request) {
    return request.textCallback == callback && request.value == value;
  };
  // The remaining requests keep their order.
  m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), matches), m_queue.end());
  // The balloon on screen is not cut short; it keeps its last text, and the callback is no longer
  // called with this value.
  if (matches(m_current)) m_current.textCallback = nullptr;
}

// The queue must not be empty; update checks that before calling.
void cNotification::takeNextRequest() {
  m_current = m_queue.front();
  m_queue.pop_front();
  // The new widgets reuse these ids, so the previous balloon's must go first. The background stays
  // and is only resized.
  for (int id : {kImage, kTitle, kMessage}) m_gui->deleteObject(id);
  Engine::iXML* popUp = findPopUp(requestName(m_current.id));
  if (!popUp) {
    // Shows nothing: the next request is taken on the next update.
    m_current = cNotificationRequest();
    // A control in a request dropped here hears neither onShown nor onHidden.
    return;
  }
  m_state = kSlidingIn;
  int width = kDefaultPopUpWidth;
  Engine::parseInt(width, popUp->getAttributeUtf8("width"));
  if (m_back) m_back->setWidth(width);
  const float left = -static_cast<float>(width) * 0.5f;
  // Both ends of the slide get the same x, replacing the x values read from the document.
  m_position.x = m_start.x = m_target.x = left;
  auto* image = new guiImage(kImage, popUp, "image");
  tagWidget(image, "image");
  m_gui->addObject(image);
  auto* title = new guiText(kTitle, popUp, "title");
  tagWidget(title, "title");
  m_gui->addObject(title);
  auto* message = new guiText(kMessage, popUp, "message");
  tagWidget(message, "message");
  m_gui->addObject(message);
  // Must follow the addObject calls, so that the new widgets get the balloon's origin too.
  placeWidgets();
}

void cNotification::update(float elapsedSeconds) {
  if (m_state == kIdle) {
    if (m_queue.empty()) return;
    takeNextRequest();
    return;
  }
  m_gui->update(elapsedSeconds, nullptr);
  // Runs on every update while a balloon is active, and may be handed a null text. Once "%d" has
  // been replaced, fillAmountPlaceholder leaves the text alone.
  if (m_current.textCallback)
    m_current.textCallback(dynamic_cast<guiText*>(m_gui->getObject(kMessage)), m_current.value);
  const Engine::cVector2 old = m_position;
  if (m_state == kSlidingIn) {
    m_position.x += m_speed.x * elapsedSeconds;
    m_position.y += m_speed.y * elapsedSeconds;
    if (m_position.y >= m_target.y) {
      if (m_current.control) m_current.control->onShown();
      m_state = kShown;
      // Drops any overshoot: from y 90 with a step of 15 and a target of 100, the balloon lands on
      // 100, not 105.
      m_position = m_target;
      m_timeLeft = m_idleTime;
    }
  } else if (m_state == kShown) {
    m_timeLeft -= elapsedSeconds;
    // The way back starts on the next update. With an idle time of 2 and frames of 0.5, the fourth
    // update brings the time to 0 and the fifth moves the balloon.
    if (m_timeLeft <= 0.0f) m_state = kSlidingBack;
  } else if (m_state == kSlidingBack) {
    m_position.x -= m_speed.x * elapsedSeconds;
    m_position.y -= m_speed.y * elapsedSeconds;
    if (m_position.y <= m_start.y) {
      m_state = kIdle;
      m_position = m_start;
      if (m_current.control) m_current.control->onHidden();
      // onHidden is the control's last call: clearing the pointer keeps the onMove below from
      // reaching it.
      m_current.control = nullptr;
    }
  }
  // The control gets the distance really covered, landing correction included, and zero while the
  // balloon stands still.
  if (m_current.control)
    m_current.control->onMove(Engine::cVector2(m_position.x - old.x, m_position.y - old.y));
  placeWidgets();
}

void cNotification::draw() {
  if (m_state == kIdle) return;
  m_gui->draw();
  if (m_current.control) m_current.control->draw();
}
