// cReminder: a wall-clock cycle of 120 seconds (pauses, game speed and a
// closed game do not hold it back) that takes a random reminder text from
// "common/messages.xml" ("starsevent0" to "starsevent3") at every cycle end.
// Its configuration is the "event" child of "common/reminder.xml": "string"
// (translated), "startup_period" and "stars" (the gift's stars), 0 when
// missing.
//
// The application makes the one reminder after the game state and deletes it
// at shut-down. Its gift of stars is a receive-stars event for the message
// center (postStarsEvent); the cycle itself hands out no gift.
#pragma once

#include <string>

#include "Widgets/cRealTimeCountDown.h"

namespace Engine {
class iXML;
}

class cReminder {
 public:
  static constexpr float kCycleSeconds = 120.0f;

  // Reads the configuration from the document's root; the cycle has run out,
  // so the first update starts it.
  explicit cReminder(Engine::iXML* root);
  virtual ~cReminder() = default;

  // When the cycle has run out: a new one starts and a reminder text is taken.
  virtual void update(float elapsedSeconds);
  // One of the four reminder texts, translated; empty when it is missing.
  virtual std::wstring getMessageText();
  // Restarts the cycle and posts a new gift of getStars() stars (a new
  // event with its own id at every call).
  virtual void postStarsEvent();
  virtual void load(Engine::iXML* root);

  const std::wstring& getText() const { return m_text; }
  int getStartupPeriod() const { return m_startupPeriod; }
  int getStars() const { return m_stars; }
  const cRealTimeCountDown& getCountdown() const { return m_countdown; }

 private:
  std::wstring m_text;
  cRealTimeCountDown m_countdown;
  int m_startupPeriod = 0;
  int m_stars = 0;
};
