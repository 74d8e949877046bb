// EnemyBattleLink: what the enemies need of the battle object: the freeze
// factor, fading sprites (wrecks, track marks), the floating reward text,
// the anti-tank tutorial and the pause. An empty hook does
// nothing; the freeze factor defaults to 0.3.
#pragma once

#include <functional>
#include <string>

#include "Engine/cVector2.h"

struct EnemyBattleLink {
  std::function<float()> freezeFactor;
  std::function<void(const Engine::cVector2& position, float angle, const std::string& sprite)>
      addDissolving;
  std::function<void(int money, const Engine::cVector2& position)> showReward;
  // The first tank of a battle starts the anti-tank tutorial.
  std::function<void()> onTankSpawned;
  std::function<bool()> isPaused;
};

EnemyBattleLink& enemyBattleLink();
// The battle's freeze factor: the hook's answer, or 0.3 without one.
float battleFreezeFactor();
