// The supplies a bundled mission's briefing grants, followed into the battle:
// each is one the battle offers on the tower panel (the respawn button of a
// destroyed tower for a resurrection), the briefing shows it with the very
// picture of that button, the button counts what was granted, and a press
// raises the destroyed tower with one of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../battle/BattleInPlay.h"
#include "Battle/hud/cTowerInfo.h"
#include "Engine/cRect.h"
#include "Gfx/text/gfxFont.h"
#include "Menus/selection/cMissionGoalsData.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "Menus/selection/cMissionSupplies.h"
#include "Progress/cNode.h"
#include "TestSupport.h"
#include "Widgets/cSupplyButtonWithCounter.h"

namespace {

using namespace battle_in_play;

constexpr int kResurrection = 1;

// A picture as the texture and the part of it a sprite shows.
struct ShownPicture {
  const void* texture = nullptr;
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ShownPicture&) const = default;
};

ShownPicture pictureOf(gfxSprite* sprite) {
  ShownPicture p;
  if (!sprite) return p;
  cRect r;
  sprite->getTextureRect(&r);
  p = {sprite->getTexture(), r.left, r.top, r.right, r.bottom};
  return p;
}

class BriefingSuppliesInBattle : public BattleInPlay {};

TEST_F(BriefingSuppliesInBattle, EachGrantedSupplyIsTheTowerPanelsButtonAndDoesItsJob) {
  cGameState* s = state();
  cSupplyButtonWithCounter* respawn = game()->getTowerInfo()->getRespawnButton();
  ASSERT_NE(respawn, nullptr);
  const int before = s->getIntValue("ressurections", 0);
  int granted = 0, grantingMissions = 0;
  std::vector<std::pair<std::string, ShownPicture>> briefingPictures;
  const std::vector<int> bundled = test::bundledMissionCounts();
  ASSERT_FALSE(bundled.empty()) << "the catalogue lists no world";
  for (int world = 0; world < int(bundled.size()); ++world)
    for (int mission = 0; mission < bundled[std::size_t(world)]; ++mission) {
      auto briefing = std::make_unique<cMissionGoalsView>();
      briefing->setMission(world, mission);
      const cMissionGoalsData* data = briefing->getData();
      ASSERT_NE(data, nullptr);
      std::size_t shown = 0;
      for (int type = 0; type < 6; ++type) {
        const unsigned count = data->m_suppliesStart[std::size_t(type)];
        if (count == 0) continue;
        const std::string where = "world " + std::to_string(world + 1) + " mission " +
                                  std::to_string(mission + 1) + " type " + std::to_string(type);
        EXPECT_EQ(type, kResurrection)
            << where << ": granted, but the battle offers no button that uses it";
        ASSERT_LT(shown, briefing->getSupplies().getIcons().size()) << where;
        guiButton* icon = briefing->getSupplies().getIcons()[shown++];
        if (type == kResurrection) {
          granted += int(count);
          briefingPictures.emplace_back(where, pictureOf(icon->getCurrentVisual()));
        }
      }
      grantingMissions += shown > 0;
    }
  EXPECT_GT(grantingMissions, 0) << "no bundled mission grants a supply";
  ASSERT_EQ(s->getIntValue("ressurections", 0), before + granted);

  // In the battle: a tower, selected, destroyed; its panel offers the
  // respawn button with the count, and a press raises the tower with one.
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  clickTower(tower);
  ASSERT_EQ(towers()->getSelectedTower(), tower);
  tower->takeDamage(tower->getNode()->getHealth(0) + 1, tower->getPosition(), 0);
  m_game->step(4);
  ASSERT_TRUE(towers()->isDeadTower(tower));
  ASSERT_TRUE(respawn->isVisible());
  ASSERT_NE(respawn->getCounterText(), nullptr);
  EXPECT_EQ(respawn->getCounterText()->getText(), std::to_wstring(before + granted) + L" left");
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_respawn_granted.png");
  const ShownPicture face = pictureOf(respawn->getCurrentVisual());
  ASSERT_NE(face.texture, nullptr);
  for (const auto& [where, picture] : briefingPictures)
    EXPECT_TRUE(picture == face) << where << ": the briefing's picture is not the respawn button's";
  ASSERT_TRUE(clickButton(respawn));
  m_game->step(3);
  EXPECT_FALSE(towers()->isDeadTower(tower));
  EXPECT_EQ(tower->getHealthPercent(), 100);
  EXPECT_EQ(s->getIntValue("ressurections", 0), before + granted - 1);
}

}  // namespace
