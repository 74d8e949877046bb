// The profile's own record of the rewards paid once (an achievement's reward,
// an offer with no cool-down), kept beside the events file: the profile file
// has a backup of its own, so a reward taken stays taken when the events file
// and its backup are both lost or damaged. A record is one Int value of the
// profile, "collected_reward_<unique name>"; profiles without records read as
// before (nothing recorded).
#pragma once

#include <string>

// True when the current profile's values record the reward as taken (the
// value is there, whatever it holds).
bool isRewardCollected(const std::string& uniqueName);
// Records it in the profile's values; saved with the profile's next save
// (paying a reward saves the profile at once).
void recordRewardCollected(const std::string& uniqueName);
