// The change codes of the event registry, in rising weight: between two
// dispatches an event is announced once, with the highest code posted.
#pragma once

enum EventChange : int {
  kEventAdded = 0,
  kEventChanged = 1,
  kEventDone = 2,
  kEventRemoved = 3,
};

// Kinds of event (the "event_type" stored with each).
enum EventType : int {
  kEventFreeMoney = 0,
  kEventAchievement = 1,
  kEventReceiveStars = 2,
  kEventSimpleMessage = 3,
  kEventShareWithFriends = 4,
};
