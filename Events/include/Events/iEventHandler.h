// iEventHandler: what hears the changes of the event registry. A screen that
// shows events (the bank's free page, the message center, the achievements
// screen) registers itself with cEventManager::addHandler in its constructor
// and removes itself in its destructor.
#pragma once

class cEventInfo;

class iEventHandler {
 public:
  virtual ~iEventHandler() = default;
  // One announced change: code 0 added (or offered again), 1 changed, 2 done,
  // 3 removed. After code 3 the event is deleted: keep its id, never the
  // pointer. Must not post changes, add or remove handlers, or delete events.
  virtual void handleEvent(cEventInfo* event, int change) = 0;
};
