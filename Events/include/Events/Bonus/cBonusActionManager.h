// cBonusActionManager: the owner of the timed offers. It reads
// "actions/actions.xml" (one child of the root per offer, its "tag"
// "effective_defence" or "bonusaction", compared exactly; "happy_hours" and
// anything else make nothing; for a repeated tag the first child in the
// reader's order wins), keeps at most one offer per kind and ticks them in
// ascending kind every frame.
//
// The game reaches it through getBonusActionManager(), null unless some code
// made one (the standard start-up does not): callers test for a manager. The
// game state must exist while it is made, since each offer restores its
// stored state at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/cSingleton.h"

class cBonusActionBase;

// Kinds of offer.
enum BonusActionKind : int {
  kBonusActionEffectiveDefence = 0,
  kBonusActionTimed = 1,
  kBonusActionHappyHours = 2,  // no offer of this kind exists
  kBonusActionNone = 3,
};

class cBonusActionManager : public Engine::cSingleton<cBonusActionManager> {
 public:
  cBonusActionManager();
  // Removes the queued kinds, then deletes every offer (nothing is saved).
  ~cBonusActionManager();

  // Queued removals first, then every offer's tick in ascending kind.
  void update(const float& elapsedSeconds);
  void save();
  void restore();
  // The offer goes at the next update (or with the manager).
  void removeAction(const int& kind);
  // The offer of that kind, or null.
  cBonusActionBase* getAction(const int& kind) const;
  // A mission has ended and the defeat counter is up to date: the offer of
  // that kind (the effective-defence offer for kind 0) checks whether to
  // start.
  void onMissionOver(const int& kind);

  const std::map<int, cBonusActionBase*>& getActions() const { return m_actions; }

  static int getBonusActionKind(const std::string& tag);
  static cBonusActionBase* createEffectiveDefenseAction();
  static cBonusActionBase* createBonusAction();

 private:
  void processRemovals();

  std::map<int, cBonusActionBase*> m_actions;
  std::vector<int> m_removals;
};

inline cBonusActionManager* getBonusActionManager() { return cBonusActionManager::getInstance(); }
