/*
 * Hands the results of score-server operations to the tournament manager. Each process() casts the
 * operation to the one type it reads and does nothing when the cast or the manager lookup fails.
 */
#include "Social/tournament/TournamentProcessors.h"

#include "Social/tournament/ScoreServerOperations.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Social/tournament/cUpdateFriendScoreOperation.h"

void cSaveTournamentDataProcessor::process(iOperation* operation) {
  auto* data = dynamic_cast<cGetTournamentDataOperation*>(operation);
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (!data || !manager) return;
  manager->setSecondsToFinish(data->getSecondsToFinish());
  if (manager->isLoggedIn()) manager->setTournamentId(data->getTournamentId());
}

void cUpdateFriendsListProcessor::process(iOperation* operation) {
  auto* list = dynamic_cast<cGetFriendsListOperation*>(operation);
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (list && manager) manager->setFriends(list->getFriends());
}

void cUpdateFriendScoreProcessor::process(iOperation* operation) {
  auto* update = dynamic_cast<cUpdateFriendScoreOperation*>(operation);
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (!update || !manager) return;
  // setFriends() rebuilds the score map with zeros, so it has to run before updateScores(), which
  // fills in ids already listed. The place check comes last because it compares places computed
  // from those scores.
  manager->setFriends(update->getFriends());
  if (const cGetUserScoreOperation* scores = update->getUsersScore())
    manager->updateScores(scores->getScores());
  manager->checkChangePlaces();
}
