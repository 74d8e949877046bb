// What the towers manager's source files share: the lesson number they both
// start and end, the floating tower's handle, and the player's purse as the
// towers see it. The manager is one class over several files by job:
// cTowersManager.cpp (the lists, the step, the panel's actions, the
// searches, changes to the field), TowersBuilding.cpp (dragging and placing
// a new tower, the build credit), TowersUpgrades.cpp (upgrades, the level-up
// walk, repair, sale, resurrection), TowersDrawing.cpp and TowersRecord.cpp
// (the mid-mission save stream).
#pragma once

#include <cstdint>
#include <utility>

#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Progress/iDraggableTower.h"
#include "Battle/towers/cTowerBase.h"

namespace towersmanager {

// The upgrade lesson (cTutorialManager's type).
constexpr int kUpgradeTutorial = 6;

// The floating holder keeps a tower through this handle: it owns the tower
// until the manager takes it back.
class cFloatingTowerHandle : public iDraggableTower {
 public:
  explicit cFloatingTowerHandle(cTowerBase* tower) : m_tower(tower) {}
  ~cFloatingTowerHandle() override { delete m_tower; }
  cTowerBase* tower() const { return m_tower; }
  cTowerBase* release() { return std::exchange(m_tower, nullptr); }

  Engine::cVector2 getPosition() const override { return m_tower->getPosition(); }
  void setPosition(const Engine::cVector2& position) override { m_tower->setPosition(position); }
  void update(float dt, bool placed) override { m_tower->update(dt, placed); }
  void drawPlatform(float alpha) override { m_tower->drawPlatform(alpha); }
  void drawLayer(int layer, float alpha) override {
    m_tower->drawLayer(std::uint32_t(layer), alpha);
  }

 private:
  cTowerBase* m_tower;
};

inline cGameState* gameState() { return cGameState::getInstance(); }

inline bool inManagement() {
  const cGameState* state = gameState();
  return state && state->m_heroManagement;
}

inline int money() { return gameState() ? gameState()->getMoney() : 0; }
inline int stars() { return gameState() ? gameState()->getStars() : 0; }

// False, with nothing paid, when the money cannot cover the amount.
inline bool payMoney(int amount) {
  cGameState* state = gameState();
  if (!state || !currency::spend(ePlayerCurrency::kMoney, amount)) return false;
  state->m_moneySpent = saturatingAdd(state->m_moneySpent, amount);
  return true;
}

}  // namespace towersmanager
