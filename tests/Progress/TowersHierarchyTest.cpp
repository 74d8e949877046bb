// The tower upgrade trees read from a world element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "ProgressFixture.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"

namespace {

struct Trees {
  explicit Trees(const std::string& towers)
      : text("<world world_number=\"1\">" + towers + "</world>"),
        doc(text.data(), text.size()),
        trees(&doc) {}
  std::string text;
  Engine::cXML doc;
  cTowersHierarchy trees;
};

}  // namespace

TEST(TowersHierarchy, PricesSellAndRepair) {
  Trees t(
      "<towers sell_coefficient=\"0.5\" repair_coefficient=\"0.25\""
      " hero_tower_price_coefficient=\"1.5\">"
      "<a price=\"100 50 70\" sub_levels=\"3\"><b price=\"200 60 80\"/></a>"
      "<c price=\"101\"/></towers>");
  cNode* root = t.trees.getRootNode(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getLastSublevel(), 2);
  EXPECT_EQ(root->getSellPrice(0), 50);
  EXPECT_EQ(root->getSellPrice(1), 75);
  EXPECT_EQ(root->getSellPrice(2), 110);
  cNode* branch = root->getChild(0);
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(branch->getLastSublevel(), 1);  // two sub-levels by default
  EXPECT_EQ(branch->getTotalPrice(0), 420);
  EXPECT_EQ(branch->getTotalPrice(2), 560);
  EXPECT_EQ(branch->getSellPrice(1), 240);
  EXPECT_EQ(branch->getRepairCost(2), 140);
  EXPECT_EQ(root->getChild(1), nullptr);
  EXPECT_EQ(root->getChild(2), nullptr);
  EXPECT_EQ(t.trees.getHeroTowerPrice(1), 152);
  EXPECT_EQ(t.trees.getHeroTowerPrice(2), 0);
  EXPECT_EQ(t.trees.getRootNode(2), nullptr);
  EXPECT_EQ(t.trees.getRootNode(1)->getSellPrice(0), 50);  // 101 x 0.5 truncated
}

// "sub_levels" 0 (or any value outside 1..3) is brought into range, so a total
// price never walks billions of entries; a huge level costs no more.
TEST(TowersHierarchy, SubLevelsOutsideTheRangeAreBounded) {
  std::string log;
  Engine::setDebugSink([&log](const std::string& line) { log += line + "\n"; });
  Trees t(
      "<towers><a price=\"1 2 3\" sub_levels=\"0\"><b price=\"10\" sub_levels=\"-9\"/></a>"
      "<c sub_levels=\"70000\"/></towers>");
  Engine::setDebugSink({});
  cNode* root = t.trees.getRootNode(0);
  EXPECT_EQ(root->getLastSublevel(), 0);
  EXPECT_EQ(root->getChild(0)->getTotalPrice(0), 11);
  EXPECT_EQ(t.trees.getRootNode(1)->getLastSublevel(), 2);
  EXPECT_EQ(root->getTotalPrice(5), 12);  // two whole rounds of 1 + 2 + 3
  EXPECT_EQ(root->getTotalPrice(0xFFFFFFFFu), 2147483647);
  EXPECT_NE(log.find("(WW) cNode: sub_levels 0"), std::string::npos);
}

TEST(TowersHierarchy, TablesAndUnitFlags) {
  Trees t(
      "<towers><a hit_coefficient_1=\"1 2 3 4 5 6 7 8\" hit_coefficient_0=\"0.5\""
      " slow=\"0.3\" slow_time=\"2\" slow_unit_id=\"0 2\" wire_chance_unit_id=\"2 1\""
      " experience=\"10 20 30\" planes=\"1 2 3\"><b/></a>"
      "<c/><d/><e/><f/></towers>");
  cNode* n = t.trees.getRootNode(0);
  EXPECT_FLOAT_EQ(n->getHitCoefficient(1, 3), 4.0f);
  EXPECT_FLOAT_EQ(n->getHitCoefficient(0, 8), 1.0f);
  EXPECT_FLOAT_EQ(n->getHitCoefficient(3, 0), 0.5f);  // level 3 is line 0 again
  EXPECT_FLOAT_EQ(n->getHitCoefficient(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(n->getHitCoefficient(0, 1), 1.0f);  // short line keeps 1.0
  float slow, time, probability;
  n->getSlow(0, 0, slow, time, probability);
  EXPECT_EQ(std::vector<float>({slow, time, probability}), (std::vector<float>{1.0f, 0.0f, 0.0f}));
  n->getSlow(1, 3, slow, time, probability);
  EXPECT_EQ(std::vector<float>({slow, time, probability}), (std::vector<float>{0.3f, 2.0f, 1.0f}));
  EXPECT_FALSE(n->isWireUnit(0));  // a flag of 2 does not count for the chances
  EXPECT_TRUE(n->isWireUnit(9));
  EXPECT_EQ(n->getPlanes(4), 2u);
  EXPECT_FLOAT_EQ(n->getExperienceForLevel(0), 0.0f);
  EXPECT_FLOAT_EQ(n->getExperienceForLevel(2), 20.0f);
  EXPECT_FLOAT_EQ(n->getChild(0)->getExperienceForLevel(0), 20.0f);  // parent's last sub-level 1
  EXPECT_EQ(t.trees.getRootCount(), 4u);
}

// A file nested deeper than any tree could be is cut, not followed down.
TEST(TowersHierarchy, DeepNestingIsCut) {
  std::string nested;
  for (int i = 0; i < 5000; ++i) nested += "<n price=\"1\">";
  for (int i = 0; i < 5000; ++i) nested += "</n>";
  std::string log;
  Engine::setDebugSink([&log](const std::string& line) { log += line + "\n"; });
  Trees t("<towers>" + nested + "</towers>");
  Engine::setDebugSink({});
  int depth = 0;
  for (cNode* n = t.trees.getRootNode(0); n && n->getChild(0); n = n->getChild(0)) ++depth;
  EXPECT_LE(depth, cNode::kMaxDepth);
}

TEST(TowersHierarchy, MissingTowersGiveAnEmptySet) {
  Trees t("<nothing/>");
  EXPECT_EQ(t.trees.getRootNode(0), nullptr);
  EXPECT_EQ(t.trees.getHeroTowerPrice(0), 0);
  cTowersHierarchy none(nullptr);
  EXPECT_EQ(none.getRootCount(), 0u);
}

// Read from the file at a profile load: a corrected value names the file, a
// world of the campaign left without a tree is said once (a coming-soon world
// needs none), and what is logged once the trees are read is not put on the
// file's account.
using TowersHierarchyFile = progresstest::ProgressFixture;

TEST_F(TowersHierarchyFile, IsNamedWhileItIsReadAndNotAfter) {
  writeData("game/towers_hierarchy.xml",
            "<h><worlds><world world_number=\"1\"><towers>"
            "<tower price=\"100\" sub_levels=\"-1\"/></towers></world></worlds></h>");
  start();
  boot();
  Engine::debugPrint("(WW) a later line");
  EXPECT_TRUE(
      logged("(WW) cNode: sub_levels -1 brought into 1..3 (after reading "
             "'game/towers_hierarchy.xml')\n"));
  EXPECT_TRUE(
      logged("(EE) World 2 of 'game/worlds.xml' has no tower tree in "
             "'game/towers_hierarchy.xml'; its missions cannot be played\n"));
  EXPECT_FALSE(logged("world 5"));
  EXPECT_TRUE(logged("(WW) a later line\n")) << "not the trees file's line";
  std::size_t lines = 0;
  for (std::size_t at = m_log.find("towers_hierarchy.xml"); at != std::string::npos;
       at = m_log.find("towers_hierarchy.xml", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u);
}
