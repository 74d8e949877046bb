// Engine::iAchievementsSystem: how far the player has got with each
// achievement. The game registers the achievement names it knows and reports
// progress by name; the player's profile keeps the progress.
#pragma once

#include <string>
#include <vector>

#include "Engine/cSingleton.h"

namespace Engine {

class iAchievementsSystem : public cSingleton<iAchievementsSystem> {
 public:
  virtual ~iAchievementsSystem() = default;
  virtual void reportProgress(const std::string& name, int value) = 0;
  // A name registered twice is kept once.
  virtual void addAchievementName(const std::string& name) = 0;
  // Every known achievement the profile lacks starts at 0 there; the other
  // delegates are then told the profile's progress.
  virtual void onProfileLoaded() = 0;
  // The profile's progress of the name; -1 when it keeps none.
  virtual int getProfileValue(const std::string& name) = 0;
  // The registered names, in registration order.
  virtual const std::vector<std::string>& getAchievementNames() const = 0;
};

}  // namespace Engine
