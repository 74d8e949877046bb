// Every unit type of the first world drawn with the shipped art at 1024 x 768
// through the real OpenGL backend: each armour class shows on the field.
// With GAME_SCREENSHOT_DIR set, the frame is also written there as a PPM
// picture for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../Widgets/WidgetsFixture.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Gfx/path/cPath.h"

namespace {

class UnitsPixelTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"atlases/units.png", "game/units_world_1.xml"}) copyBundled(name);
    if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
  }
  void TearDown() override {
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::resetWorldUnitsPaths();
    WidgetsFixture::TearDown();
  }
};

TEST_F(UnitsPixelTest, EveryArmourClassShowsOnTheField) {
  const std::string text = test::readFile(test::sourceDir() + "/data/game/units_world_1.xml");
  Engine::cXML doc(text.c_str(), text.size());
  Engine::iXML* units = nullptr;
  ASSERT_TRUE(doc.getChild("units", units));
  // A short path per unit, so each faces right at its own spot.
  std::vector<std::unique_ptr<cPath>> paths;
  std::vector<std::unique_ptr<cEnemyBase>> drawn;
  const int count = units->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* node = nullptr;
    ASSERT_TRUE(units->getChildAt(i, node, nullptr));
    int id = 0;
    Engine::parseIntW(id, node->getAttribute("internal_id"));
    std::unique_ptr<cEnemyBase> unit(createEnemyUnit(node, id));
    ASSERT_NE(unit, nullptr);
    unit->loadParams(0xFFFFFFFFu);
    auto path = std::make_unique<cPath>();
    const float x = 140.0f + 180.0f * float(i % 4), y = 240.0f + 260.0f * float(i / 4);
    for (int k = 0; k < 4; ++k)
      path->addBasePoint(Engine::cVector2(x - 60.0f + 40.0f * float(k), y));
    path->build();
    unit->setPath(path.get(), 60.0f);
    unit->update(0.0f);  // cannons are placed before the unit moves in a step
    paths.push_back(std::move(path));
    drawn.push_back(std::move(unit));
  }
  ASSERT_EQ(drawn.size(), 8u) << "one unit type per armour class";

  m_renderer->beginFrame();
  m_renderer->clear(0.42f, 0.5f, 0.28f, 1);
  m_renderer->applyViewTransform();
  for (auto& unit : drawn) unit->draw();
  m_renderer->endFrame();
  const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
  if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
    std::ofstream out(std::string(dir) + "/enemy_units.ppm", std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (std::uint32_t p : frame.pixels) {
      const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
      out.write(rgb, 3);
    }
  }
  const std::uint32_t field = frame.at(5, 5);
  for (auto& unit : drawn) {
    const Engine::cVector2& p = unit->getPosition();
    EXPECT_FALSE(test::nearColor(frame.at(std::uint32_t(p.x), std::uint32_t(p.y)), field, 8))
        << "unit " << unit->getUnitId() << " at " << p.x << "," << p.y;
  }
}

}  // namespace
