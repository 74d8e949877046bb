// The read-only catalogues: perks, supply prices and names, the world table,
// and the dragged tower.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "Engine/cVector2.h"
#include "Engine/cXML.h"
#include "Progress/Supplies.h"
#include "Progress/cFloatedTower.h"
#include "Progress/cPerks.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTutorialManager.h"
#include "Progress/iDraggableTower.h"
#include "Progress/iZoomView.h"
#include "ProgressFixture.h"

using progresstest::ProgressFixture;

TEST_F(ProgressFixture, PerksByWorldAndName) {
  // The cases are a name with a second word, a repeated name, one differing only in case, a second
  // block for the same world, and a block with no world number.
  writeData("common/perks.xml",
            "<perks><worlds>"
            "<w world_number=\"2\"><p name=\"gun fast\" chanse=\"5\" value=\"6\" price=\"7\"/>"
            "<p name=\"gun\" chanse=\"9\"/><p name=\"Gun\" price=\"3\"/></w>"
            "<w world_number=\"2\"><p name=\"late\"/></w>"
            "<w><p name=\"zero\"/></w>"
            "</worlds></perks>");
  start();
  cPerks perks;
  const unsigned two = 2;
  const unsigned one = 1;
  const unsigned zero = 0;
  // Only the first word of a name counts, so "gun fast" is stored as "gun" with chance 5. The
  // later "gun" with 9 is refused with a warning, and asking for "gun fast" finds nothing.
  EXPECT_EQ(perks.getChance("gun", two), 5u);
  EXPECT_EQ(perks.getPrice("Gun", two), 3u);
  EXPECT_EQ(perks.getChance("gun fast", two), 0u);
  EXPECT_EQ(perks.getChance("gun", one), 0u);
  EXPECT_EQ(perks.getGameIcon("gun", one), nullptr);
  // Only the first block for a world is used, so "late" from the second one for world 2 is absent.
  EXPECT_EQ(perks.getGameIcon("late", two), nullptr);
  // A block without a number belongs to world 0.
  EXPECT_NE(perks.getHeroIcon("zero", zero), nullptr);
  EXPECT_TRUE(logged("(WW) Perk 'gun' already loaded"));
  EXPECT_EQ(perks.getShopIcon("gun", two), perks.getShopIcon("gun", two));
  EXPECT_NE(perks.getRankIcon("gun", two, 2), nullptr);
  EXPECT_NE(perks.getRankIcon("gun", two, 2), perks.getRankIcon("gun", two, 1));
  // Sizes run from 0 to 2; others give null instead of reading past the pictures.
  for (int size : {-1, 3, 1000}) EXPECT_EQ(perks.getRankIcon("gun", two, size), nullptr);
}

// Each price is found by its supply's name, in any order. A supply left out,
// named twice or a name of no supply, and a price that is no whole number of
// 1..1000000, each give one line naming the file and the text; the supply
// keeps its built-in price (text after a number: the number).
TEST_F(ProgressFixture, SupplyPricesAreFoundByNameAndDamagedOnesKeepTheBuiltInPrice) {
  writeData("common/suppliescontrol.xml",
            "<s><supply name=\"elite_chest\" price_buy=\"900\"/>"
            "<supply name=\"resurrection\" price_buy=\"-30\"/>"
            "<supply name=\"security_strike\" price_buy=\"abc\"/>"
            "<supply name=\"god_hand\" price_buy=\"45 coins\"/>"
            "<supply name=\"freeze\" price_buy=\"99999999999\"/>"
            "<supply name=\"level_up_to_max\"/>"
            "<supply name=\"newby_chest\" price_buy=\"70\"/>"
            "<supply name=\"newby_chest\" price_buy=\"1\"/>"
            "<supply name=\"gold_chest\" price_buy=\"5\"/>"
            "<supply name=\"warrior_chest\" price_buy=\"130\"/>"
            "<supply name=\"veteran_chest\" price_buy=\"260\"/></s>");
  start();
  boot();
  {
    // Drops what starting and booting logged, so the count below covers only the construction of
    // supplies.
    m_log.clear();
    cSuppliesControl supplies;
    const std::string file = "(WW) 'common/suppliescontrol.xml'";
    // Entry numbers in the messages count from 0: the second newby_chest is entry 7 and gold_chest
    // entry 8. A supply with no entry (auto_repair) and one whose entry lacks a price
    // (level_up_to_max) get different lines.
    const struct {
      int type;
      std::uint32_t price;
      std::string line;  // empty: none
    } rows[] = {
        {0, 20, file + " gives no price for auto_repair; 20 is used"},
        {1, 35, file + " resurrection price_buy '-30' is outside 1..1000000; 35 is used"},
        {2, 30, file + " security_strike price_buy 'abc' is not a whole number; 30 is used"},
        {3, 45, file + " god_hand price_buy '45 coins' has text after its number; 45 is used"},
        {4, 25, file + " freeze price_buy '99999999999' is outside 1..1000000; 25 is used"},
        {5, 50, file + " level_up_to_max price_buy not given; 50 is used"},
        {6, 70, file + ": entry 7 prices newby_chest again; the first price is kept"},
        {7, 130, ""},
        {8, 260, ""},
        {9, 900, file + ": entry 8 names no supply ('gold_chest'); it is left out"},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.type);
      ASSERT_NE(supplies.getPrice(row.type), nullptr);
      EXPECT_EQ(*supplies.getPrice(row.type), row.price);
      if (!row.line.empty()) {
        // The added line break makes sure the message ends there, with nothing after it.
        EXPECT_TRUE(logged(row.line + "\n")) << m_log;
      }
    }
    std::size_t lines = 0;
    for (std::size_t at = m_log.find("(WW)"); at != std::string::npos;
         at = m_log.find("(WW)", at + 1))
      ++lines;
    // Eight of the ten rows expect a line, so this rules out further warnings.
    EXPECT_EQ(lines, 8u) << m_log;
  }

  // Without the file every supply has its built-in price, and a line says so.
  std::filesystem::remove(m_root.path() / "data" / "common" / "suppliescontrol.xml");
  restart();
  m_log.clear();
  cSuppliesControl builtIn;
  EXPECT_EQ(*builtIn.getPrice(0), 20u);
  // The built-in price is back, not the 900 from the removed file.
  EXPECT_EQ(*builtIn.getPrice(9), 500u);
  EXPECT_TRUE(logged("(WW) 'common/suppliescontrol.xml' gives no prices; the built-in supply "
                     "prices are used\n"))
      << m_log;
  EXPECT_FALSE(logged("gives no price for")) << "one line for the whole file";
}

TEST_F(ProgressFixture, SupplyNamesAndCounters) {
  std::string prices = "<s>";
  // Entries without names are priced by position: entry i costs 10 * i + 1, so type 9 gets 91. The
  // eleventh has no supply and causes the warning.
  for (int i = 0; i < 11; ++i) prices += "<p price_buy=\"" + std::to_string(10 * i + 1) + "\"/>";
  writeData("common/suppliescontrol.xml", prices + "</s>");
  start();
  boot();
  cSuppliesControl supplies;
  EXPECT_EQ(*supplies.getPrice(9), 91u);
  EXPECT_TRUE(logged("(WW) cSuppliesControl: 11 prices"));

  EXPECT_EQ(getSupplyTypeByName("freeze"), 4);
  // The match is exact in case and spaces; 10, one past the last type, means not found.
  EXPECT_EQ(getSupplyTypeByName("Freeze"), 10);
  EXPECT_EQ(getSupplyTypeByName("freeze "), 10);
  EXPECT_STREQ(getSupplyName(3), "god_hand");
  // Here the constant is the type plus 28: 9 gives 37 and 33 gives back 5. The constant 5 fits no
  // type this way and comes back as 6, the same as 34, so a result of 6 does not prove the
  // constant was a valid one.
  EXPECT_EQ(suppliesType2Const(9), 37u);
  const unsigned keys[] = {28, 33, 34, 5};
  const int types[] = {0, 5, 6, 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(suppliesConst2Type(&keys[i]), types[i]);

  // A type that is none of the ten: no name, no price, locked, counts 0, adds nothing.
  for (int type : {10, -1, 1000}) {
    EXPECT_EQ(getSupplyName(type), nullptr);
    EXPECT_EQ(supplies.getPrice(type), nullptr);
    EXPECT_FALSE(supplies.isSupplyUnlocked(type));
    addSupplyCount(type, 5);
    unlockSupply(type);
    EXPECT_EQ(getSupplyCount(type), 0);
  }
  EXPECT_EQ(suppliesType2Const(10), 59u);
  EXPECT_TRUE(logged("ERROR: suppliesType2Const - no has Supplies:10"));

  EXPECT_FALSE(supplies.isSupplyUnlocked(3));
  EXPECT_EQ(getSupplyCount(3), 0);
  // Unlocking gives a count of 0, which differs from locked although getSupplyCount returns 0 for
  // both.
  unlockSupply(3);
  EXPECT_TRUE(supplies.isSupplyUnlocked(3));
  EXPECT_TRUE(getTutorialManager()->isTutorialAvailable(9));
  // Adding to a locked supply also unlocks it.
  addSupplyCount(2, 2);
  EXPECT_TRUE(supplies.isSupplyUnlocked(2));
  EXPECT_EQ(getSupplyCount(2), 2);
  unlockSupply(2);  // already held: the count stays
  EXPECT_EQ(getSupplyCount(2), 2);

  cGameState& again = restart();  // unlockSupply saved
  // The default of -1 tells a stored 0 from a missing value.
  EXPECT_EQ(again.getIntValue("godhands", -1), 0);
  EXPECT_EQ(again.getIntValue("securitystrikes", -1), 2);
}

TEST_F(ProgressFixture, WorldTable) {
  start();
  loadWorldsTable(nullptr);
  EXPECT_EQ(getWorldsTableCount(), 3);
  EXPECT_EQ(getWorldNumber(1), 2);
  // An index past the end gives the last world's number, whereas an unknown number gives index -1.
  // With the table cleared, the number is 0.
  EXPECT_EQ(getWorldNumber(7), 5);
  EXPECT_EQ(getWorldIndex(5), 2);
  EXPECT_EQ(getWorldIndex(4), -1);
  EXPECT_EQ(isHolidayWorld(1), 3u);
  EXPECT_EQ(isHolidayWorld(9), 0u);
  EXPECT_EQ(getWeatherName(0), "rain");
  EXPECT_EQ(getWeatherName(3), "");
  EXPECT_EQ(getWorldMissionCount(0), 3);
  EXPECT_EQ(getWorldMissionCount(2), 0);  // its file is missing
  EXPECT_TRUE(logged("(WW) worlds table: world file 'game/missing.xml'"));
  int width = -1, height = -1;
  loadWorldSize();
  getWorldSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(1024, 768));
  clearWorldsTable();
  EXPECT_EQ(getWorldIndex(1), -1);
  EXPECT_EQ(isHolidayWorld(0), 0u);
  EXPECT_EQ(getWorldNumber(0), 0);
}

namespace {

// Records what cFloatedTower does to it. The starting position (10, 20) is the one takeTower has
// to put back.
struct Tower : iDraggableTower {
  Engine::cVector2 getPosition() const override { return position; }
  void setPosition(const Engine::cVector2& p) override { position = p; }
  void update(float dt, bool) override { updated += dt; }
  void drawPlatform(float) override { ++draws; }
  void drawLayer(int layer, float) override { lastLayer = layer; }
  Engine::cVector2 position{10.0f, 20.0f};
  float updated = 0.0f;
  int draws = 0;
  int lastLayer = -1;
};

// The test changes the factor between moves, so each moveTo must read it afresh.
struct Zoom : iZoomView {
  float getZoomFactor() const override { return factor; }
  float factor = 1.0f;
};

}  // namespace

// The tower keeps its screen distance from the pointer at every zoom; a zoom
// that is not a positive number counts as 1.
TEST(FloatedTower, FollowsThePointerAtItsOffset) {
  const std::string text = "<world floating_tower_delta_ipad=\"0,-60\"/>";
  Engine::cXML element(text.data(), text.size());
  Zoom zoom;
  cFloatedTower floated(&element, &zoom);
  auto* tower = new Tower;
  floated.setTower(tower, 2);
  const Engine::cVector2 pointer(100.0f, 200.0f);
  // The offset of -60 is divided by the zoom: 200 - 60 / 2 = 170 at zoom 2 and 200 - 60 = 140 at
  // zoom 1. The last three factors are unusable and give 140 as well.
  const std::pair<float, float> rows[] = {{2.0f, 170.0f},
                                          {1.0f, 140.0f},
                                          {0.0f, 140.0f},
                                          {-3.0f, 140.0f},
                                          {std::numeric_limits<float>::quiet_NaN(), 140.0f}};
  for (auto [factor, y] : rows) {
    zoom.factor = factor;
    floated.moveTo(0.5f, &pointer);
    EXPECT_FLOAT_EQ(tower->position.x, 100.0f);
    EXPECT_FLOAT_EQ(tower->position.y, y) << factor;
  }
  // Five moves of 0.5 each: moveTo passes its time step on to the tower.
  EXPECT_FLOAT_EQ(tower->updated, 2.5f);

  floated.setShown(false);
  floated.draw();
  EXPECT_EQ(tower->draws, 0);
  floated.setShown(true);
  floated.draw();
  EXPECT_EQ(tower->lastLayer, 5);

  // Taking the tower with these arguments returns it to where it stood before the drag, y = 20,
  // and leaves the holder empty: later moves do not touch it and a second take gives null.
  iDraggableTower* taken = floated.takeTower(true, true);
  EXPECT_EQ(taken, tower);
  EXPECT_FLOAT_EQ(tower->position.y, 20.0f);
  EXPECT_EQ(floated.getDragSource(), 0);
  floated.moveTo(1.0f, &pointer);
  EXPECT_FLOAT_EQ(tower->position.y, 20.0f);
  EXPECT_EQ(floated.takeTower(true, false), nullptr);
  // Once taken, the tower is the caller's to delete.
  delete taken;

  // Both the element and the zoom view may be null.
  cFloatedTower plain(nullptr, nullptr);
  auto* other = new Tower;
  plain.setTower(other, 1);
  plain.moveTo(0.0f, &pointer);
  EXPECT_FLOAT_EQ(other->position.y, 200.0f);  // no offset: under the pointer
}
