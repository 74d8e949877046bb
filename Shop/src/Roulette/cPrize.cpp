/*
 * Draws the roulette's prizes and pays them out. A prize owns its sprite, and award adds stars or
 * one repair supply, or does nothing when there is no game state.
 */
#include "Shop/Roulette/cPrize.h"

#include "Gfx/sprite/gfxSprite.h"
#include "Progress/Currencies.h"
#include "Progress/Supplies.h"
#include "Progress/cGameState.h"

namespace {
constexpr int kRepairSupply = 0;  // "auto_repair"
}

cPrize::~cPrize() { delete m_sprite; }

void cPrize::draw(float x, float y, float angle) {
  if (m_sprite) m_sprite->drawTransformed(Engine::cVector2(x, y), angle, 1.0f, 1.0f);
}

void cPrize::setSprite(gfxSprite* sprite) {
  // Without this, setting the current sprite again would delete it and keep the dead pointer.
  if (sprite == m_sprite) return;
  delete m_sprite;
  m_sprite = sprite;
}

void cPrizeStars::award() {
  if (!cGameState::getInstance()) return;
  addStars(currency::clampAmount(static_cast<long long>(m_starCount)));
}

void cPrizeRepair::award() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  addSupplyCount(kRepairSupply, 1);
  state->saveGame();
}
