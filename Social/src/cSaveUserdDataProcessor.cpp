#include "Social/cSaveUserdDataProcessor.h"

#include "Social/TournamentLink.h"
#include "Social/cFacebookAuthorizeOperation.h"

void cSaveUserdDataProcessor::process(iOperation* operation) {
  auto* authorize = dynamic_cast<cFacebookAuthorizeOperation*>(operation);
  if (!authorize) return;
  if (const auto& setPlayer = tournamentLink().setPlayer)
    setPlayer(authorize->getUserDataOperation().getUser());
}
