// Every bundled particle effect that plays a counted number of times ends:
// the battle waits for the running effects before it calls a wave finished,
// so a hit effect that never ended kept every wave with a shot in it open.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameDriver.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"

namespace {

TEST(BundledParticleEffects, EveryEffectWithACountedLoopEnds) {
  test::GameDriver game;
  ASSERT_TRUE(game.skipSplash());
  cExplodingManager* effects = cExplodingManager::getInstance();
  ASSERT_NE(effects, nullptr);
  effects->removeAllEffects();
  std::set<std::string> spawned;
  for (const auto& [name, description] : effects->getEffects()) {
    if (description->m_loop == -1) continue;
    const Engine::cVector2 at(512.0f, 384.0f);
    if (effects->spawnEffect(name.c_str(), &at, true)) spawned.insert(name);
  }
  EXPECT_GT(spawned.size(), 20u);
  // A minute of effect time in frames of 1/10 s.
  for (int i = 0; i < 600; ++i) effects->update(0.1f);
  for (const cEmitter* left : effects->getEmitters())
    ADD_FAILURE() << "\"" << left->getName() << "\" still runs after a minute";
}

}  // namespace
