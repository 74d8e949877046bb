// The enemy manager draws the bars of its damaged units through the HUD's
// bars, with the shipped layout, and leaves units at full health bare.
#include <gtest/gtest.h>

#include "../DrawnQuads.h"
#include "../towers/TowersFixture.h"

namespace {

class EnemyBarsTest : public towerstest::TowersFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"atlases/ui.png", "game/healthbar.xml"}) copyBundled(name);
    startTowers();
  }
};

TEST_F(EnemyBarsTest, OnlyHurtUnitsGetABarAboveThem) {
  cEnemyBase* hurt = spawn(2, 300.0f);
  cEnemyBase* whole = spawn(2, 500.0f);
  ASSERT_NE(hurt, nullptr);
  ASSERT_NE(whole, nullptr);
  hurt->takeDamage(30.0f, Engine::cVector2(), iTarget::kDirectHit);
  recorder()->clearCalls();
  m_renderer->beginFrame();
  m_enemies->drawHealthBars();
  m_renderer->endFrame();
  const auto quads = battletest::drawnQuads(*recorder());
  ASSERT_EQ(quads.size(), 2u);
  // Centred on the unit, above it ("health_delta" of the test's units is 0).
  EXPECT_NEAR(quads[0].centreX(), hurt->getPosition().x, 1.0f);
  EXPECT_LT(quads[1].corner[3].x - quads[1].corner[0].x, quads[0].corner[3].x - quads[0].corner[0].x);
}

}  // namespace
