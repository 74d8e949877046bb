// cTournamentCountdown: the time left in the tournament period, counted on
// the wall clock (milliseconds since 1970, 64 bits) and split into days,
// hours, minutes and seconds. When it has run out, update starts it again
// from the tournament manager's seconds to finish.
#pragma once

#include <cstdint>

class cTournamentCountdown {
 public:
  struct TimeLeft {
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
  };

  // Seconds left from now on.
  void start(float seconds);
  // Recomputes the seconds left from the clock and splits them (never below 0).
  TimeLeft& getTimeLeft(TimeLeft& out);
  // True while time is left (dt is not used: the clock alone counts); when
  // it has run out, restarts from the manager's seconds to finish and
  // returns false.
  bool update(float dt);

  float getSecondsLeft() const { return m_secondsLeft; }

 private:
  float m_secondsLeft = 0.0f;
  float m_startSeconds = 0.0f;
  std::int64_t m_startTimeMs = 0;
};
