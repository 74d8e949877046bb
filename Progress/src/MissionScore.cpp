#include "Progress/MissionScore.h"

#include <algorithm>

namespace score {

namespace {

// Each input is an int from the profile or the battle; clamping it first
// keeps every product and sum below far inside the 64-bit range.
long long count(long long value) { return std::clamp<long long>(value, 0, kScoreLimit); }

int clampScore(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, kScoreLimit));
}

}  // namespace

int missionScore(long long enemiesDestroyed, long long livesLeft) {
  return clampScore(count(enemiesDestroyed) * kPointsPerEnemy + count(livesLeft) * kPointsPerLife);
}

int raisedWorldScore(long long worldScore, long long previousBest, long long best) {
  return clampScore(count(worldScore) + count(best) - count(previousBest));
}

}  // namespace score
