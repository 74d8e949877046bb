// Engine::cAchievementsSystem: records how far the player has got with each
// achievement. Every progress report goes to every registered delegate in
// ascending byte order of the delegates' names; queries are answered by the
// delegate that keeps progress in the player profile. The system keeps no
// progress of its own, only the achievement names the game knows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/iAchievementsSystem.h"
#include "services/iAchievementsDelegate.h"

namespace Engine {

class iXML;

class cAchievementsSystem : public iAchievementsSystem {
 public:
  // Registered name of the profile's delegate, which the system owns.
  static constexpr const char* kProfileDelegateName = "profile_achievents_delegate";

  cAchievementsSystem();
  // Deletes the profile's delegate; other delegates stay their registrar's.
  ~cAchievementsSystem() override;

  void reportProgress(const std::string& name, int value) override;
  virtual void notifyDelegatesA();
  virtual void notifyDelegatesB();
  // Replaces the names by the "name" attributes of the children of the node's
  // "items" child (empty when there is none); nothing for a null node.
  virtual void loadAchievementNames(iXML* node);
  void addAchievementName(const std::string& name) override;
  // Every known achievement the profile lacks starts at 0 there; every other
  // delegate is then told the profile's progress of each name.
  void onProfileLoaded() override;
  // The profile delegate's progress; -1 when it keeps none.
  int getProfileValue(const std::string& name) override;

  // Registers a delegate (not owned), replacing without deleting whatever was
  // under that name, then brings it up to date (onProfileLoaded).
  void addDelegate(const std::string& name, cAchievementsDelegate* delegate);
  // Takes the delegate out and hands it to the caller; null when absent.
  cAchievementsDelegate* removeDelegate(const std::string& name);
  const std::vector<std::string>& getAchievementNames() const override { return m_names; }

 private:
  cAchievementsDelegate* profileDelegate() const;
  // Delegates in name order, taken before calling out so a delegate may add
  // or remove delegates while it is told; each entry is checked with
  // isRegistered before its call, so one removed meanwhile (and perhaps
  // deleted) is skipped.
  std::vector<std::pair<std::string, cAchievementsDelegate*>> snapshot() const;
  bool isRegistered(const std::pair<std::string, cAchievementsDelegate*>& entry) const;

  std::map<std::string, cAchievementsDelegate*> m_delegates;
  std::vector<std::string> m_names;
};

}  // namespace Engine
