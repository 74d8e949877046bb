#include "SocialEvents.h"

// The events library is optional in this folder's build: without it there is
// nothing to complete.
#if __has_include("Events/cEventManager.h")
#include "Events/Notifications/cNotification.h"
#include "Events/Notifications/cNotificationRequest.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#define SOCIAL_HAS_EVENTS 1
#endif

namespace socialevents {

void completeAchievement([[maybe_unused]] int achievement) {
#ifdef SOCIAL_HAS_EVENTS
  cNotification* notifications = cNotification::getInstance();
  if (!notifications) return;
  cNotificationRequest request;
  request.id = achievement;
  notifications->addNotification(request);
#endif
}

void completeEvent([[maybe_unused]] const char* uniqueName) {
#ifdef SOCIAL_HAS_EVENTS
  cEventManager* events = cEventManager::getInstance();
  if (!events || !uniqueName) return;
  if (cEventInfo* event = events->findEvent(uniqueName)) event->complete();
#endif
}

}  // namespace socialevents
