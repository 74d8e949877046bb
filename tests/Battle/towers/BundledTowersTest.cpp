// The shipped towers of every world of the catalogue: each node of each tree
// makes a tower with its platform and guns, every gun names a bullet the
// bullets file defines, the control tower has its radar and flag and a type-2
// branch its rocket launcher, the engineer tree makes engineers; and the
// towers drawn with the shipped art through the real OpenGL backend. With
// GAME_SCREENSHOT_DIR set the frame is also written there as a PPM picture
// for a person to look at.
#include <cstdlib>
#include <fstream>
#include <functional>

#include "../BattleFixture.h"
#include "Battle/cEngineer.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cControlTower.h"
#include "Battle/towers/cControlTowerGun.h"
#include "Battle/towers/cGun.h"
#include "Battle/towers/cKatysha.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "GlPixelDevice.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "TestSupport.h"

namespace {

class BundledTowersTest : public battletest::BattleFixture {
 protected:
  void start(bool pixels) {
    for (const char* name : {"atlases/towers.png", "atlases/effects.png", "game/towers.xml",
                             "game/towers_hierarchy.xml", "game/bullets.xml", "game/game.xml"})
      copyBundled(name);
    if (!startBattle(pixels)) GTEST_SKIP() << "no OpenGL context here";
    loadTowersHierarchy();
    m_bullets = std::make_unique<cBulletsManager>();
    m_towers = std::make_unique<cTowersManager>(nullptr, nullptr);
  }
  void TearDown() override {
    m_towers.reset();
    m_bullets.reset();
    unloadTowersHierarchy();
    BattleFixture::TearDown();
  }
  void forEachNode(cNode* node, const std::function<void(cNode*)>& visit) {
    if (!node) return;
    visit(node);
    forEachNode(node->getChild(0), visit);
    forEachNode(node->getChild(1), visit);
  }
  std::unique_ptr<cBulletsManager> m_bullets;
  std::unique_ptr<cTowersManager> m_towers;
};

TEST_F(BundledTowersTest, EveryNodeMakesAnArmedTower) {
  start(false);
  int launchers = 0;
  int engineers = 0;
  for (int world : test::bundledWorldNumbers()) {
    cTowersHierarchy* trees = getTowersHierarchy(unsigned(world));
    ASSERT_NE(trees, nullptr);
    ASSERT_GE(trees->getRootCount(), 3u);
    for (int type = 0; type < int(trees->getRootCount()); ++type)
      forEachNode(trees->getRootNode(unsigned(type)), [&](cNode* node) {
        SCOPED_TRACE(std::to_string(world) + " " + node->getTowerName());
        std::unique_ptr<cTowerBase> tower(m_towers->createTower(type, node, world, nullptr, true));
        ASSERT_NE(tower, nullptr);
        EXPECT_NE(tower->getPlatform(), nullptr);
        if (auto* engineer = dynamic_cast<cEngineer*>(tower.get())) {
          // No guns: it throws what its element names, with its animation.
          ++engineers;
          EXPECT_EQ(type, 0);
          EXPECT_NE(engineer->getConstructionKind(), 0);
          EXPECT_NE(engineer->getThrowAnimation(), nullptr);
          EXPECT_GE(engineer->getMaxConstructions(), 1u);
          return;
        }
        ASSERT_FALSE(tower->getGuns().empty());
        EXPECT_GT(tower->getRadius(), 5.0f);
        for (cGun* gun : tower->getGuns()) {
          if (type == cTowerBase::kControlTowerType) {
            EXPECT_NE(dynamic_cast<cControlTowerGun*>(gun), nullptr);
            continue;
          }
          EXPECT_TRUE(m_bullets->hasBullet(gun->getBulletName())) << gun->getBulletName();
          if (auto* launcher = dynamic_cast<cKatysha*>(gun)) {
            ++launchers;
            EXPECT_EQ(type, 2);
            EXPECT_TRUE(launcher->hasDefinition());
          }
        }
        if (type == cTowerBase::kControlTowerType) {
          auto* control = dynamic_cast<cControlTower*>(tower.get());
          ASSERT_NE(control, nullptr);
          EXPECT_NE(control->getFlag(), nullptr);
          EXPECT_GE(node->getPlanes(0), 1u);
        }
      });
  }
  EXPECT_GE(launchers, 2);  // worlds 2 and 3, and any world made like them
  EXPECT_GE(engineers, 3);  // the engineer tree of world 3, likewise
}

// Every tower of world 2, by type and node, side by side.
TEST_F(BundledTowersTest, TowersDrawnWithTheShippedArt) {
  start(true);
  std::vector<std::unique_ptr<cTowerBase>> towers;
  cTowersHierarchy* trees = getTowersHierarchy(2);
  ASSERT_NE(trees, nullptr);
  for (int type = 0; type < int(trees->getRootCount()); ++type) {
    int column = 0;
    forEachNode(trees->getRootNode(unsigned(type)), [&](cNode* node) {
      const Engine::cVector2 at(160.0f + 240.0f * column++, 140.0f + 160.0f * type);
      towers.emplace_back(m_towers->createTower(type, node, 2, &at, true));
      towers.back()->update(0.0f, false);  // the guns stand at the tower
      towers.back()->getGuns().front()->setAngle(-0.5f);
    });
  }
  m_renderer->beginFrame();
  m_renderer->clear(0.35f, 0.45f, 0.3f, 1);
  for (auto& tower : towers) tower->drawPlatform(1.0f);
  for (std::uint32_t pass = 0; pass < 4; ++pass)
    for (auto& tower : towers) tower->drawLayer(pass, 1.0f);
  m_renderer->endFrame();
  const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
  if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
    std::ofstream out(std::string(dir) + "/towers.ppm", std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (std::uint32_t p : frame.pixels) {
      const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
      out.write(rgb, 3);
    }
  }
  // Each tower covers its place: the background shows around, not at it.
  const std::uint32_t background = frame.at(20, 20);
  for (auto& tower : towers) {
    const Engine::cVector2& p = tower->getPosition();
    EXPECT_FALSE(test::nearColor(frame.at(int(p.x), int(p.y)), background, 12))
        << p.x << "," << p.y;
  }
}

}  // namespace
