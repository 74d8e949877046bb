/*
 * Passes the user fetched by an authorize operation to the tournament manager as its player; other
 * operations are ignored.
 */
#include "Social/cSaveUserdDataProcessor.h"

#include "Social/cFacebookAuthorizeOperation.h"
#include "Social/tournament/cTournamentEventManager.h"

void cSaveUserdDataProcessor::process(iOperation* operation) {
  auto* authorize = dynamic_cast<cFacebookAuthorizeOperation*>(operation);
  if (!authorize) return;
  if (cTournamentEventManager* manager = cTournamentEventManager::getInstance())
    manager->setPlayer(authorize->getUserDataOperation().getUser());
}
