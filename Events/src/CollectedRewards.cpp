/*
 * Remembers collected rewards as integer profile values keyed by name; the value's presence alone
 * counts, and an empty name is never recorded.
 */
#include "Events/CollectedRewards.h"

#include "Engine/cProfile.h"

namespace {

constexpr const char* kRecordPrefix = "collected_reward_";

}  // namespace

bool isRewardCollected(const std::string& uniqueName) {
  return !uniqueName.empty() && Engine::cProfile::hasValue<int>(kRecordPrefix + uniqueName);
}

void recordRewardCollected(const std::string& uniqueName) {
  if (uniqueName.empty()) return;
  Engine::cProfile::setValue<int>(kRecordPrefix + uniqueName, 1);
}
