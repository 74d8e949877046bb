#include "Social/cSurvivalFBDelegate.h"

#include "Social/cFacebookGetUserDataOperation.h"
#include "Social/cFacebookLoginOperation.h"
#include "Social/cOperationRegistry.h"
#include "Social/tournament/ScoreServerOperations.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "SocialEvents.h"

namespace {

// The operation waiting under the request id, when it is of the kind that
// asked; null for id 0, a deleted operation or another kind.
template <class Operation>
Operation* waitingOperation(int requestId) {
  if (requestId == 0) return nullptr;
  cOperationRegistry* registry = cOperationRegistry::getInstance();
  return registry ? dynamic_cast<Operation*>(registry->find(requestId)) : nullptr;
}

}  // namespace

void cSurvivalFBDelegate::onLogin(int error, int, int requestId) {
  if (auto* operation = waitingOperation<cFacebookLoginOperation>(requestId))
    operation->onLoginResult(error == 0);
}

void cSurvivalFBDelegate::onUserInfo(int error, const socialUserRecord& user, int requestId) {
  if (auto* operation = waitingOperation<cFacebookGetUserDataOperation>(requestId))
    operation->onUserData(error == 0, user);
}

void cSurvivalFBDelegate::onUserFriends(int error, const std::vector<socialUserRecord>& users,
                                        int requestId) {
  // Friends lists are the tournament manager's questions: without a manager
  // the answer reaches no one.
  if (!cTournamentEventManager::getInstance()) return;
  if (auto* list = waitingOperation<cGetFriendsListOperation>(requestId))
    list->onFriendsList(error == 0, users);
}

void cSurvivalFBDelegate::onUserLikedGroup(int, bool liked, int) {
  socialevents::completeAchievement(kWithFriendsAchievement);
  if (liked) socialevents::completeEvent(kSocialEvent);
}

void cSurvivalFBDelegate::onSendGift(int error, int, int, int) {
  if (error != 0) return;
  if (cTournamentEventManager* manager = cTournamentEventManager::getInstance())
    manager->markGiftSent();
}
