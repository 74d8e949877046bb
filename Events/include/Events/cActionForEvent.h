// cActionForEvent: a command handler bound to one event of the registry. It
// keeps the event's id, never the pointer, and looks the event up when it
// needs it; an event that has gone counts as done. Each frame it shows the
// item's "check_box" exactly when the event is done; any command completes
// the event.
#pragma once

#include <cstdint>

#include "Gui/union/cCommandHandler.h"

class cEventInfo;
class guiObject;

class cActionForEvent : public cCommandHandler {
 public:
  void update(float elapsed) override;
  void execute(const std::string& command) override;

  void setEventId(std::uint32_t id) { m_eventId = id; }
  std::uint32_t getEventId() const { return m_eventId; }
  bool isDone() const { return m_done; }

 protected:
  // The bound event, or null once the registry no longer holds it.
  cEventInfo* findEvent() const;
  // Completes the bound event when it still exists.
  void completeEvent();
  // The owner's child of that name, or null.
  guiObject* ownerChild(const char* name) const;

  std::uint32_t m_eventId = 0;
  bool m_done = false;
};

// Reports a tap on a message-center action ("tap_action_in_message_center"
// with "action").
void reportActionTap(const char* action);
