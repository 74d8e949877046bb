// Mission and world scores. A won mission scores points per enemy destroyed
// and per life kept; the profile keeps each mission's best score and, per
// world, the sum of those bests, all as ints. The counts that go in come
// from the mission's data and from saves and may be anything in the int
// range, so every score is formed in 64 bits and saturates at kScoreLimit:
// a score never wraps, and a stored score always reads back.
#pragma once

#include <climits>

namespace score {

// The largest score a mission or a world can reach.
constexpr int kScoreLimit = INT_MAX;
// Points per enemy destroyed and per life kept in a won mission.
constexpr int kPointsPerEnemy = 10;
constexpr int kPointsPerLife = 100;

// enemies × kPointsPerEnemy + lives × kPointsPerLife, clamped into
// 0..kScoreLimit; a negative count counts as none.
int missionScore(long long enemiesDestroyed, long long livesLeft);
// The world's score once one of its missions scored `best` over the stored
// best `previousBest`: the world's score plus the rise, clamped into
// 0..kScoreLimit. A stored best below 0 (a damaged profile) counts as 0.
int raisedWorldScore(long long worldScore, long long previousBest, long long best);

}  // namespace score
