// cRealTimeCountDown: counts down wall-clock time on the engine's clock
// (milliseconds since 1970, 64 bits): timed offers, bonus actions, reminders
// and cool-downs. It runs on while the game is paused or closed and needs no
// per-frame call. Its end time can be stored in the player's data (a
// "LongLong" profile value) and restored after a restart, so that it expires
// at the same moment. (Game-time countdowns are cCountDown, Gui/panels.)
#pragma once

#include <cstdint>
#include <string>

class cRealTimeCountDown {
 public:
  // Not running: remaining 0 until started.
  cRealTimeCountDown() = default;
  virtual ~cRealTimeCountDown() = default;

  // A run of `seconds` from now.
  void start(float seconds);
  // A new run of the same length from now.
  void restart();
  // Seconds left; negative once the time is over.
  float getRemaining() const;
  // "hh:mm:ss" while time is left, else empty.
  std::wstring getRemainingText() const;
  std::string getRemainingString() const;
  // The moment of expiry in milliseconds since 1970, for storing.
  std::int64_t getEndTime() const;
  // Continues a stored run: expires at `endMs` (milliseconds since 1970).
  void setEndTime(std::int64_t endMs);

 private:
  // Seconds from m_startMs to the end of the run.
  double m_duration = 0.0;
  std::int64_t m_startMs = 0;
};
