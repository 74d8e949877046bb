// cNotification: the game's pop-up notifications and the keeper of
// achievement progress. Requests wait in arrival order and are shown one at a
// time as a balloon centred at the top of the screen: it slides down from
// "start" to "target", stays "idle_time" seconds and slides back. The look and
// every text come from "common/notifications.xml" (one item per name; an
// item without "pop_up" shows nothing).
//
// For the achievements (ids 0 to 25) it also completes the achievement in the
// engine's achievements system and in its event, and keeps the two
// collective achievements (18 from 15 to 17, 23 from 19 to 22) up to date.
//
// The application makes the one queue together with the game state and
// deletes it before the game state; getNotifications() is null outside that
// span. update and draw run every frame in every mode but the splash.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"
#include "Engine/cXML.h"
#include "Events/Notifications/cNotificationRequest.h"

class cNotificationBack;
class guiObject;
class guiManager;

inline constexpr const char* kNotificationsFile = "common/notifications.xml";

class cNotification : public Engine::cSingleton<cNotification> {
 public:
  enum State : int { kIdle = 0, kSlidingIn = 1, kShown = 2, kSlidingBack = 3 };
  // Widget ids inside the balloon's manager.
  enum Widget : int { kBack = 0, kImage = 1, kTitle = 2, kMessage = 3 };

  cNotification();
  virtual ~cNotification();

  // Queues a request. An achievement is queued only when it has its event and
  // is not complete yet; it is then completed (saved and reported unless
  // silent) and the collective achievements follow.
  void addNotification(cNotificationRequest request);
  // Drops the waiting requests; a balloon on screen finishes.
  void clearQueue();
  // Whatever `value` refers to is going: its waiting requests with that
  // callback are dropped, and a balloon of it on screen finishes without
  // calling back.
  void forgetRequests(NotificationTextCallback callback, std::intptr_t value);
  void update(float elapsedSeconds);
  void draw();
  // Nothing to store: the progress lives in the achievements system.
  void save() {}
  // No request waits and no balloon shows.
  bool isIdle() const { return m_queue.empty() && m_state == kIdle; }

  // The achievement's stored percent; 0 for an id without a name, -1 when
  // nothing is stored or no profile is loaded.
  static int getAchievementProgress(int achievementId);
  static bool isAchievementComplete(int achievementId);
  // Raises the progress (never lowers it); 100 or more completes it.
  void setAchievementProgress(int achievementId, float percent);
  // Stores the progress in the achievement's event and announces the change.
  void updateAchievementEvent(int achievementId, float percent);

  int getState() const { return m_state; }
  const Engine::cVector2& getPosition() const { return m_position; }
  std::size_t getQueueSize() const { return m_queue.size(); }
  // The balloon's widgets (ids of enum Widget); null when absent.
  guiObject* getWidget(int id) const;

 private:
  void takeNextRequest();
  void placeWidgets();
  // The name of a notification id: the achievement's, or 26 to 33's own.
  static std::string requestName(int id);
  Engine::iXML* findPopUp(const std::string& name) const;

  // "common/notifications.xml", held while the queue lives.
  Engine::cResourceHandle<Engine::cXML> m_xml;
  int m_state = kIdle;
  float m_timeLeft = 0.0f;
  float m_idleTime = 2.0f;
  Engine::cVector2 m_speed;
  Engine::cVector2 m_start;
  Engine::cVector2 m_target;
  Engine::cVector2 m_position;
  std::unique_ptr<guiManager> m_gui;
  std::deque<cNotificationRequest> m_queue;
  cNotificationBack* m_back = nullptr;
  cNotificationRequest m_current;
};

// The queue, or null while no game state exists.
inline cNotification* getNotifications() { return cNotification::getInstance(); }
