// cMissionResult: what a finished mission came to, as the battle hands it to
// the mission-over screen. A plain value; copies carry every field.
#pragma once

#include <cstdint>
#include <string>

struct cMissionResult {
  // Lives left; 0 (or less) is a defeat. They are also the battle's score
  // for the medal ranks.
  std::int32_t m_lives = 0;
  // The battle's own bookkeeping and other screens read these three.
  std::int32_t m_missionScore = 0;
  std::int32_t m_worldScore = 0;
  std::int32_t m_missionStars = 0;
  // Per medal (first, second, third): the stars it could still give before
  // this battle, and what is left of them after the stars earned.
  std::int32_t m_availableStars[3] = {0, 0, 0};
  std::int32_t m_remainingStars[3] = {0, 0, 0};
  // Stars this battle adds to the player's.
  std::int32_t m_starsEarned = 0;
  // The mission's state before this battle: 1 open, 2..4 finished with one
  // to three medals, 5 finished with a low rank or lost.
  std::int32_t m_previousState = 0;
  // Rank of the lives among the mission's score ranges (0..4); victory only.
  std::int32_t m_scoreRank = 0;
  // Counted from 1 within the world.
  std::int32_t m_missionNumber = 0;
  // String key of the world's title (UTF-8), translated where it is shown.
  std::string m_worldTitle;
};
