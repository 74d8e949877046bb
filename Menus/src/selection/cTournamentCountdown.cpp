/*
 * Counts down against the engine clock instead of summing frame times. update() tests the
 * remainder that getTimeLeft() last computed, so the end goes unnoticed unless that is called;
 * update() then restarts the count and returns false once.
 */
#include "Menus/selection/cTournamentCountdown.h"

#include "Engine/PlatformHelpers.h"
#include "Menus/selection/TournamentSelectorLink.h"

void cTournamentCountdown::start(float seconds) {
  m_secondsLeft = m_startSeconds = seconds;
  m_startTimeMs = Engine::getCurrentTimeMs();
}

cTournamentCountdown::TimeLeft& cTournamentCountdown::getTimeLeft(TimeLeft& out) {
  std::int64_t elapsed = Engine::getCurrentTimeMs() - m_startTimeMs;
  m_secondsLeft = m_startSeconds - float(elapsed) * 0.001f;
  int total = int(m_secondsLeft);
  if (total < 0) total = 0;
  // 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds.
  out.days = total / 86400;
  const int rest = total - out.days * 86400;
  out.hours = rest / 3600;
  out.minutes = rest % 3600 / 60;
  out.seconds = rest % 3600 % 60;
  return out;
}

bool cTournamentCountdown::update(float) {
  if (m_secondsLeft > 0.0f) return true;
  start(tournamentpanel::secondsToFinish());
  return false;
}
