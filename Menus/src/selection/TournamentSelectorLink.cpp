/*
 * Passes the tournament panel's questions on to callbacks held in one shared link, made on first
 * use and changeable through the returned reference. Each call looks at the link afresh, so a
 * callback set later takes effect at the next question. An unset callback yields a fixed answer.
 */
#include "Menus/selection/TournamentSelectorLink.h"

TournamentSelectorLink& tournamentSelectorLink() {
  static TournamentSelectorLink link;
  return link;
}

namespace tournamentpanel {

bool isLoggedIn() {
  const TournamentSelectorLink& link = tournamentSelectorLink();
  return link.isLoggedIn && link.isLoggedIn();
}
int dailyPlayState() {
  const TournamentSelectorLink& link = tournamentSelectorLink();
  return link.getDailyPlayState ? link.getDailyPlayState() : 3;
}
bool isGiftSentToday() {
  const TournamentSelectorLink& link = tournamentSelectorLink();
  return link.isGiftSentToday && link.isGiftSentToday();
}
int tournamentMission() {
  const TournamentSelectorLink& link = tournamentSelectorLink();
  return link.getTournamentMission ? link.getTournamentMission() : 0;
}
float secondsToFinish() {
  const TournamentSelectorLink& link = tournamentSelectorLink();
  return link.getSecondsToFinish ? link.getSecondsToFinish() : 0.0f;
}
int tournamentWorld() {
  const TournamentSelectorLink& link = tournamentSelectorLink();
  // The fallback is -1 here, unlike the mission's 0.
  return link.getTournamentWorld ? link.getTournamentWorld() : -1;
}

}  // namespace tournamentpanel
