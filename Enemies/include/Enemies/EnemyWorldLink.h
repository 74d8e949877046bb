// EnemyWorldLink: what the enemies need of the battle's world: its paths by
// id, and the base that a unit hits. The battle installs the hooks while a
// world is loaded; an empty hook answers "none".
#pragma once

#include <functional>
#include <string>
#include <vector>

class cPath;

struct EnemyWorldLink {
  std::function<cPath*(int pathId)> getPathById;
  // The mission's enemy paths, in the world's order.
  std::function<const std::vector<cPath*>*()> getPaths;
  // A unit reached the base and cost a life.
  std::function<void()> onBoxHit;
};

// The one link of the process; tests and the battle assign its hooks.
EnemyWorldLink& enemyWorldLink();
