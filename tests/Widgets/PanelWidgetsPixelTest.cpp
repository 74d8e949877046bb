// The tower panel's buttons and a hero slot drawn with the shipped art at
// 1024 x 768 through the real OpenGL backend. With GAME_SCREENSHOT_DIR set,
// the frame is also written there as a PPM picture for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "Engine/cProfile.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/GameStateKey.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cPerks.h"
#include "Widgets/cSupplyButtonWithCounter.h"
#include "Widgets/cTowerHeroSlotBase.h"
#include "Widgets/cUpgradeButton.h"
#include "WidgetsFixture.h"

namespace {

// An upgrade button (square amber, price tag under it) at (400, 300) and a
// supply button with its counter badge at (520, 300).
const char* kPanelLayout = R"(<panel>
  <upgrade><button>
      <out texture="ui/button_square_signal_normal.png" rect="0,0,56,56" position="400,300"/>
      <disabled texture="ui/button_square_signal_disabled.png" rect="0,0,56,56" position="400,300"/>
    </button>
    <price font="fonts/small.font" texture="fonts/small.png" localized="0" align="0"
           position="28,74" color="FFF1EAD2"/>
    <price_back><button>
      <out texture="ui/price_back_normal.png" rect="0,0,96,32" position="-20,56"/>
      <pressed texture="ui/price_back_pressed.png" rect="0,0,96,32" position="-20,56"/>
      <disabled texture="ui/price_back_disabled.png" rect="0,0,96,32" position="-20,56"/>
    </button></price_back>
  </upgrade>
  <supply><button>
      <out texture="ui/button_square_olive_normal.png" rect="0,0,56,56" position="520,300"/>
    </button>
    <price font="fonts/small.font" texture="fonts/small.png" localized="0" align="0"
           position="28,74" color="FFF1EAD2"/>
    <counter font="fonts/small.font" texture="fonts/small.png" localized="0" align="0"
             position="64,0" color="FF1E2318"/>
  </supply>
  <counter_back texture="ui/counter_back.png" rect="0,0,28,28" position="570,280"/>
  <slot texture="ui/inset.png" rect="0,0,48,48"/>
</panel>)";

// Holds the tower hierarchy, perks and game state that the widgets read. They are raw pointers
// because their order of creation and release is spelled out by hand.
class PanelWidgetsPixelTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    for (const char* name :
         {"game/towers_hierarchy.xml", "common/perks.xml", "game/slots/tower_hero_slot_base.xml"})
      copyBundled(name);
    // The bundled files are copied before this start. A skip leaves SetUp here with both pointers
    // still null, and TearDown runs all the same, where deleting null does nothing.
    if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
    loadTowersHierarchy();
    m_perks = new cPerks();
    m_state = new cGameState();
  }
  // Releases in the reverse order of SetUp, then empties the static profile values so that nothing
  // set here reaches a later test.
  void TearDown() override {
    delete m_state;
    delete m_perks;
    unloadTowersHierarchy();
    Engine::cProfile::clearAllValues();
    WidgetsFixture::TearDown();
  }
  cPerks* m_perks = nullptr;
  cGameState* m_state = nullptr;
};

TEST_F(PanelWidgetsPixelTest, ButtonsAndSlotWithShippedArt) {
  auto doc = xml(kPanelLayout);
  cUpgradeButton upgrade(1, doc.get(), "upgrade");
  cSupplyButtonWithCounter supply(2, doc.get(), "supply");
  Engine::iXML* node = nullptr;
  // The same node variable is reused for the slot below, so the badge has to be built before the
  // second lookup.
  ASSERT_TRUE(doc->getChild("counter_back", node));
  gfxSprite badge(node, nullptr);
  ASSERT_TRUE(doc->getChild("slot", node));
  gfxSprite slotBack(node, nullptr);
  // No manager updates these widgets here, so their current picture is chosen by hand before
  // drawing.
  upgrade.updateVisual();
  supply.updateVisual();
  upgrade.setPrice(120);
  upgrade.setIcon(m_perks->getHeroIcon("cannon_heavy", 1));
  supply.setPrice(35);
  // The count is stored before updateCounter is called with the same key, so that the counter has
  // the 3 to show.
  m_state->setIntValue(getGameStateKeyName(29), 3);
  supply.updateCounter(29);
  // The slot is given plain pointers to this object and to slotBack. Both are declared before it
  // and so outlive it.
  cHeroTowerProperties hero(0, 0.0f, 1, 2);
  hero.m_path = "1";
  hero.m_world = 1;
  cTowerHeroSlotBase slot(3, Engine::cVector2(0, 0), Engine::cVector2(40, 36));
  slot.setBackground(&slotBack);
  slot.setTowerNode(&hero);
  slot.setPosition(Engine::cVector2(640, 300));

  m_renderer->beginFrame();
  m_renderer->clear(0.23f, 0.27f, 0.15f, 1);
  m_renderer->applyViewTransform();
  upgrade.draw();
  // Drawn ahead of the supply button, so that the button's counter text lands on top of the badge.
  badge.draw();
  supply.draw();
  slot.draw();
  m_renderer->endFrame();
  const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
  // Without the variable the checks below run just the same. The folder must already exist, as the
  // stream does not create it.
  if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
    std::ofstream out(std::string(dir) + "/tower_panel.ppm", std::ios::binary);
    // Binary PPM: a text header with size and maximum value, then three bytes per pixel. The
    // stream is opened as binary so that no byte is translated as a line end.
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (std::uint32_t p : frame.pixels) {
      // Takes red, green and blue from the top down and drops the highest byte: 0xFF3B4526 is
      // written as 3B 45 26.
      const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
      out.write(rgb, 3);
    }
  }
  // No widget reaches (10, 10), so this is the cleared background as the device really stored it,
  // and the reference for the checks below.
  const std::uint32_t field = frame.at(10, 10);
  // The price tag under the upgrade button, the counter badge, the hero's
  // frame in the slot.
  EXPECT_FALSE(test::nearColor(frame.at(570 + 22, 280 + 8), field, 8));
  // The tag starts at (400 - 20, 300 + 56), so this samples (390, 370), near its left end and
  // inside its 96 x 32 area.
  EXPECT_FALSE(test::nearColor(frame.at(400 - 20 + 10, 300 + 56 + 14), field, 8));
  // Samples (664, 302): halfway across the 48 px slot and two pixels below its top edge.
  EXPECT_FALSE(test::nearColor(frame.at(640 + 24, 300 + 2), field, 8));
}

}  // namespace
