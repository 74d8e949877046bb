// The hero slot base over the shipped tower trees and perks: which pictures a
// record chooses and which layers it draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cPerks.h"
#include "Widgets/cTowerHeroSlotBase.h"
#include "WidgetsFixture.h"

namespace {

class TowerHeroSlotBaseTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    for (const char* name :
         {"game/towers_hierarchy.xml", "common/perks.xml", "game/slots/tower_hero_slot_base.xml"})
      copyBundled(name);
    startGameWidgets(false);
    loadTowersHierarchy();
    m_perks = new cPerks();
    m_bgDoc = xml("<b texture=\"gui/panel.png\" rect=\"0,0,64,64\"/>");
    m_background = std::make_unique<gfxSprite>(m_bgDoc.get(), nullptr);
  }
  void TearDown() override {
    m_background.reset();
    delete m_perks;
    unloadTowersHierarchy();
    WidgetsFixture::TearDown();
  }
  static cHeroTowerProperties record(int type, int depth, const std::string& path, int sublevel = 0,
                                     unsigned world = 1) {
    cHeroTowerProperties r(type, 0.0f, depth, sublevel);
    r.m_path = path;
    r.m_world = world;
    return r;
  }
  cPerks* m_perks = nullptr;
  std::unique_ptr<Engine::cXML> m_bgDoc;
  std::unique_ptr<gfxSprite> m_background;
};

// The record's path through its world's tree picks the perk whose badge and
// hero icon are shown; a filler or a position past the path is branch 0; an
// empty record, an unknown world or type, or a missing branch shows none.
TEST_F(TowerHeroSlotBaseTest, RecordChoosesPerkPictures) {
  struct Row {
    cHeroTowerProperties r;
    const char* perk;  // null: no icons
  };
  const Row rows[] = {
      {record(0, 0, ""), "machine_gun"},
      {record(0, 1, "1"), "machine_gun_twin"},
      {record(0, 1, "/"), "machine_gun_heavy"},
      {record(2, 1, ""), "cannon_heavy"},
      {record(3, 1, "1", 0, 2), "cannon_long"},
      {record(0, 2, "1/"), nullptr},  // the tree ends at depth 1
      {record(-1, 0, ""), nullptr},
      {record(0, 0, "", 0, 9), nullptr},
      {record(7, 0, ""), nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r.toString());
    cHeroTowerProperties r = row.r;
    cTowerHeroSlotBase slot(1, Engine::cVector2(8, 8), Engine::cVector2(0, 40));
    slot.setTowerNode(&r);
    EXPECT_EQ(slot.getTowerNode(), &r);
    if (!row.perk) {
      EXPECT_EQ(slot.getRankIcon(), nullptr);
      EXPECT_EQ(slot.getHeroIcon(), nullptr);
      continue;
    }
    ASSERT_NE(slot.getRankIcon(), nullptr);
    EXPECT_EQ(slot.getRankIcon(), m_perks->getRankIcon(row.perk, r.m_world, 1));
    EXPECT_EQ(slot.getHeroIcon(), m_perks->getHeroIcon(row.perk, r.m_world));
    ASSERT_NE(slot.getFrameIcon(), nullptr);
    EXPECT_EQ(slot.getFrameIcon()->getFrameCount(), 1);
  }
}

// Null keeps the record shown; an empty record leaves the frame as it was.
TEST_F(TowerHeroSlotBaseTest, NullAndEmptyRecords) {
  cTowerHeroSlotBase slot(1, Engine::cVector2(8, 8), Engine::cVector2(0, 40));
  EXPECT_EQ(slot.getFrameIcon(), nullptr);
  cHeroTowerProperties empty = record(-1, 0, "");
  slot.setTowerNode(&empty);
  EXPECT_EQ(slot.getFrameIcon(), nullptr);

  cHeroTowerProperties twin = record(0, 1, "1");
  slot.setTowerNode(&twin);
  gfxAnimation2* rank = slot.getRankIcon();
  gfxAnimation2* frame = slot.getFrameIcon();
  ASSERT_TRUE(rank && frame);
  slot.setTowerNode(nullptr);
  EXPECT_EQ(slot.getTowerNode(), &twin);
  EXPECT_EQ(slot.getRankIcon(), rank);
  slot.setTowerNode(&empty);
  EXPECT_EQ(slot.getFrameIcon(), frame);
  EXPECT_EQ(slot.getRankIcon(), nullptr);
}

// Drawing: the badge shows the sub-level's frame (wrapped into its three
// frames) and keeps its own anchor.
TEST_F(TowerHeroSlotBaseTest, BadgeShowsSubLevel) {
  for (const cHeroTowerProperties& row :
       {record(-1, 0, ""), record(0, 0, "", 2), record(0, 1, "1", 1), record(1, 0, "", 4)}) {
    SCOPED_TRACE(row.toString());
    cHeroTowerProperties r = row;
    cTowerHeroSlotBase slot(1, Engine::cVector2(8, 8), Engine::cVector2(0, 40));
    slot.setBackground(m_background.get());
    slot.setBackgroundAnchor(0);
    slot.setTowerNode(&r);
    if (slot.getRankIcon()) slot.getRankIcon()->setAnchor(5);
    slot.draw();
    if (r.m_type != -1) {
      ASSERT_NE(slot.getRankIcon(), nullptr);
      EXPECT_EQ(slot.getRankIcon()->getFrame(), r.m_sublevel % 3);
      EXPECT_EQ(*slot.getRankIcon()->getAnchor(), 5);
    }
  }
}

}  // namespace
