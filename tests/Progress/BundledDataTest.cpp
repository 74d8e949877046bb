// The bundled campaign as the game reads it: worlds and their missions, a
// tree of at most four tower types per world whose every level has its perk
// with all six pictures, ten supply prices, ascending score ranges, both
// difficulty rows and each world's dragged-tower offset.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cFloatedTower.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTowersHierarchy.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace {

class BundledData : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_user.path() / "xdg").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    m_files = std::make_unique<Engine::cFileManager>(std::wstring(GAME_SOURCE_DIR L""), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_resources = std::make_unique<Engine::cResourceManager>();
  }
  void TearDown() override {
    unloadTowersHierarchy();
    clearWorldsTable();
    m_resources.reset();
    m_constants.reset();
    m_files.reset();
    Engine::setDebugSink({});
  }

  // Every node below a root, in pre-order.
  static void collect(cNode* node, std::vector<cNode*>& out) {
    if (!node) return;
    out.push_back(node);
    collect(node->getChild(0), out);
    collect(node->getChild(1), out);
  }

  test::TempDir m_user;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cResourceManager> m_resources;
};

TEST_F(BundledData, CampaignIsComplete) {
  loadWorldsTable(nullptr);
  ASSERT_GE(getWorldsTableCount(), 2);
  loadTowersHierarchy();
  cPerks perks;
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> towers;
  towers.adopt(m_resources->getXML("game/towers.xml"));
  for (int i = 0; i < getWorldsTableCount(); ++i) {
    const unsigned number = static_cast<unsigned>(getWorldNumber(i));
    SCOPED_TRACE("world " + std::to_string(number));
    EXPECT_GT(getWorldMissionCount(i), 0);
    cTowersHierarchy* trees = getTowersHierarchy(number);
    ASSERT_NE(trees, nullptr);
    EXPECT_GE(trees->getRootCount(), 1u);
    EXPECT_LE(trees->getRootCount(), 4u);
    for (unsigned t = 0; t < trees->getRootCount(); ++t) {
      std::vector<cNode*> nodes;
      collect(trees->getRootNode(t), nodes);
      EXPECT_GT(trees->getHeroTowerPrice(t), trees->getRootNode(t)->getPrice(0));
      for (cNode* node : nodes) {
        const char* icon = node->getIconName().c_str();
        SCOPED_TRACE(node->getTowerName());
        EXPECT_FALSE(node->getTowerName().empty());
        EXPECT_GT(node->getPrice(0), 0);
        EXPECT_LT(node->getSellPrice(0), node->getTotalPrice(0));
        EXPECT_NE(perks.getGameIcon(icon, number), nullptr);
        EXPECT_NE(perks.getHeroIcon(icon, number), nullptr);
        EXPECT_NE(perks.getShopIcon(icon, number), nullptr);
        for (int size = 0; size < 3; ++size) {
          gfxAnimation2* rank = perks.getRankIcon(icon, number, size);
          ASSERT_NE(rank, nullptr);
          EXPECT_EQ(rank->getFrameCount(), node->getLastSublevel() + 1);
        }
      }
    }
    Engine::iXML* worlds = nullptr;
    ASSERT_TRUE(towers && towers->getChild("worlds", worlds));
    Engine::XmlNodeList entries;
    worlds->getChildrenByName("world", {{"world_number", std::to_wstring(number)}}, entries);
    ASSERT_EQ(entries.size(), 1u);
    // A mouse hides little of the tower it drags: the tower stands where the
    // pointer is, so a drop builds it where the player sees it.
    cFloatedTower floated(entries[0], nullptr);
    EXPECT_EQ(floated.getOffset().x, 0.0f);
    EXPECT_EQ(floated.getOffset().y, 0.0f);
  }

  cSuppliesControl supplies;
  for (int type = 0; type < cSuppliesControl::kTypeCount; ++type)
    EXPECT_GT(*supplies.getPrice(type), 0u) << type;
  // Pictures need a graphics device, which this test has not; the data
  // integrity test loads them. Everything else reads without a complaint.
  std::istringstream lines(m_log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("gfxSprite: texture") != std::string::npos) continue;
    EXPECT_EQ(line.find("(WW)"), std::string::npos) << line;
    EXPECT_EQ(line.find("(EE)"), std::string::npos) << line;
  }
}

TEST_F(BundledData, BalanceTables) {
  auto* state = new cGameState();
  const auto& ranges = state->getScoreRanges();
  ASSERT_GE(ranges.size(), 5u);
  // The rank reads the maximums only; the minimums size the medals of the
  // mission-over screen (the medal test checks that they agree with the rank).
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i].first, ranges[i].second);
    if (i > 0) {
      EXPECT_GT(ranges[i].second, ranges[i - 1].second);
    }
  }
  for (int complexity : {0, 1}) {
    state->setComplexity(complexity);
    for (int f = 0; f < cGameState::kFactorCount; ++f)
      EXPECT_GT(state->getFactor(static_cast<cGameState::Factor>(f)), 0.0f);
  }
  delete state;
}

}  // namespace
