// The briefing's "Enemy forces" row over the bundled campaign: under each
// picture stands the number of units of the kind the picture shows, counted
// in the mission's waves as the battle loads them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cMissionManager.h"
#include "Battle/cWave.h"
#include "Battle/cWorld.h"
#include "Engine/TextUtils.h"
#include "Engine/cTexture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/iXML.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "TestSupport.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr int kUnitKinds = 4;  // 0 infantry, 1 tank, 2 aircraft, 3 motorcycle

// The kind each enemy picture shows: a unit type's own picture (its "base" in
// a world's units file) shows that type's kind; the kit's aircraft icon shows
// aircraft.
std::map<std::string, int> enemyPictureKinds() {
  std::map<std::string, int> kinds{{"icons/enemy_air.png", 2}};
  const XmlHandle catalogue = adoptXml(openLayout("game/worlds.xml"));
  Engine::iXML* worlds = nullptr;
  if (!catalogue || !catalogue->getChild("worlds", worlds)) return kinds;
  for (int w = 0; w < worlds->getChildCount(); ++w) {
    Engine::iXML* world = nullptr;
    if (!worlds->getChildAt(w, world, nullptr)) continue;
    const std::string path(world->getAttributeUtf8("units_path"));
    const XmlHandle file = adoptXml(openLayout(path.c_str()));
    Engine::iXML* units = nullptr;
    if (!file || !file->getChild("units", units)) continue;
    for (int u = 0; u < units->getChildCount(); ++u) {
      Engine::iXML* unit = nullptr;
      Engine::iXML* base = nullptr;
      if (!units->getChildAt(u, unit, nullptr) || !unit->getChild("base", base)) continue;
      kinds[std::string(base->getAttributeUtf8("texture"))] =
          std::stoi(std::string(unit->getAttributeUtf8("kind")));
    }
  }
  return kinds;
}

// The picture a button shows, found by its atlas texture and its place in it;
// empty when it shows none of them.
std::string pictureOf(guiButton* icon, const std::map<std::string, int>& pictures) {
  gfxSprite* visual = icon ? icon->getOutVisual() : nullptr;
  if (!visual || !visual->getTexture()) return {};
  cRect shown;
  visual->getTextureRect(&shown);
  for (const auto& [picture, kind] : pictures) {
    std::string texture = picture;
    getTextureSubstitutions()->substituteTexture(texture);
    cRect place;
    getTextureSubstitutions()->getRect(picture, place);
    if (Engine::asciiLower(texture) == Engine::asciiLower(visual->getTexture()->getName()) &&
        place.left == shown.left && place.top == shown.top)
      return picture;
  }
  return {};
}

class BriefingEnemyCounts : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = std::make_unique<test::GameDriver>();
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    test::GameDriver::setDrawing(false);
  }
  // The units of each kind in the mission's waves, as the battle loaded them.
  std::vector<unsigned> unitsInWaves(int worldIndex, int missionIndex) {
    std::vector<unsigned> units(kUnitKinds, 0);
    if (m_game->mode() == App::kBattle) {
      App::switchMode(App::kMainMenu, true);
      if (!m_game->runUntilRunning(App::kMainMenu, 600)) return units;
    }
    if (!m_game->enterBattle(worldIndex, missionIndex)) return units;
    cMissionManager* waves = getGame()->getWorld()->getMissionManager();
    for (int w = 0; waves && w < waves->getWaveCount(); ++w)
      for (const cWave::sEnemyGroup& group : waves->getWave(w)->getGroups())
        if (group.kind >= 0 && group.kind < kUnitKinds) units[std::size_t(group.kind)] += group.count;
    return units;
  }
  int missionCount(int worldIndex) {
    cWorld world;
    return world.loadWorld(worldIndex) ? world.getMissionCount() : 0;
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(BriefingEnemyCounts, EachPictureOfEveryBundledMissionCarriesTheUnitsOfItsKind) {
  const std::map<std::string, int> pictures = enemyPictureKinds();
  const std::vector<int> bundled = test::bundledMissionCounts();
  ASSERT_FALSE(bundled.empty()) << "the catalogue lists no world";
  for (int worldIndex = 0; worldIndex < int(bundled.size()); ++worldIndex) {
    // Every mission the world's file holds is loaded, so none goes unchecked.
    ASSERT_EQ(missionCount(worldIndex), bundled[std::size_t(worldIndex)])
        << "world index " << worldIndex;
    for (int mission = 0; mission < bundled[std::size_t(worldIndex)]; ++mission) {
      SCOPED_TRACE("world index " + std::to_string(worldIndex) + ", mission " +
                   std::to_string(mission));
      const std::vector<unsigned> expected = unitsInWaves(worldIndex, mission);
      cMissionGoalsView briefing;
      briefing.setMission(worldIndex, mission);
      const auto& icons = briefing.getEnemiesTypes().getIcons();
      const auto& counts = briefing.getEnemiesTypes().getCounts();
      ASSERT_EQ(icons.size(), counts.size());
      std::vector<bool> shown(kUnitKinds, false);
      for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::string picture = pictureOf(icons[i], pictures);
        ASSERT_FALSE(picture.empty()) << "icon " << i << " shows no enemy picture";
        const int kind = pictures.at(picture);
        EXPECT_FALSE(shown[std::size_t(kind)]) << picture << " shown twice";
        shown[std::size_t(kind)] = true;
        EXPECT_EQ(Engine::wideToUtf8(counts[i]->getText()), std::to_string(expected[std::size_t(kind)]))
            << "under " << picture;
      }
      // And no kind the waves send goes without its picture.
      for (int kind = 0; kind < kUnitKinds; ++kind)
        EXPECT_EQ(shown[std::size_t(kind)], expected[std::size_t(kind)] > 0) << "kind " << kind;
    }
  }
}

}  // namespace
