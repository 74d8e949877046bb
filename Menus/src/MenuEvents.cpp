// The one place where the menus reach the game's events. The events library
// may not be part of the game yet; without it, nothing is queued or raised.
#include "Menus/MenuEvents.h"

#include "Engine/PlatformHelpers.h"

#if __has_include("Events/Notifications/cNotification.h")
#include "Events/EventRewards.h"
#include "Events/Notifications/cNotification.h"
#define MENUS_HAVE_EVENTS 1
#else
#define MENUS_HAVE_EVENTS 0
#endif

void queueGiftNotification(int id, int amount) {
#if MENUS_HAVE_EVENTS
  cNotification* notifications = getNotifications();
  if (!notifications) return;
  cNotificationRequest request;
  request.id = id;
  request.textCallback = fillAmountPlaceholder;
  request.value = amount;
  notifications->addNotification(request);
#else
  Engine::debugPrint("(II) Notification %d (%d) not shown: the game has no notifications", id,
                     amount);
#endif
}

void raiseAchievementProgress(int achievementId, float percent) {
#if MENUS_HAVE_EVENTS
  if (cNotification* notifications = getNotifications())
    notifications->setAchievementProgress(achievementId, percent);
#else
  Engine::debugPrint("(II) Achievement %d progress %.0f not kept: the game has no notifications",
                     achievementId, percent);
#endif
}

bool hasGameEvents() { return MENUS_HAVE_EVENTS != 0; }
