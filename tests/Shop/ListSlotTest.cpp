// A hero row's slot widget shows the picture button of its tower's type, and
// none while it holds no tower: a fresh slot, an empty record, and the same
// after its type buttons are loaded again.
#include "Engine/cXML.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Progress/cHeroTowerProperties.h"
#include "Shop/cListSlot.h"
#include "ShopFixture.h"

namespace shoptest {

class ListSlotTest : public ShopFixture {};

TEST_F(ListSlotTest, ShowsItsTowersTypePictureAndNoneWithoutATower) {
  start();
  const std::string text =
      "<slots><a><out rect=\"0,0,64,64\"/></a><b><out rect=\"0,0,64,64\"/></b>"
      "<c><out rect=\"0,0,64,64\"/></c><d><out rect=\"0,0,64,64\"/></d></slots>";
  Engine::cXML slots(text.c_str(), text.size());
  cHeroDeckTowerSlot slot(nullptr, 1, &slots, Engine::cVector2(), Engine::cVector2());
  ASSERT_NE(slot.getTypeButton(0), nullptr);

  // No record yet: no picture, so nothing to press or hover, and no
  // background to be hit.
  EXPECT_EQ(slot.getCurrentButton(), nullptr);
  EXPECT_FALSE(slot.setPressed(true));
  EXPECT_FALSE(slot.hitTest(Engine::cVector2(8.0f, 8.0f)));
  slot.setTowerNode(nullptr);
  EXPECT_EQ(slot.getCurrentButton(), nullptr);

  cHeroTowerProperties tower;
  tower.m_type = 2;
  slot.setTowerNode(&tower);
  EXPECT_EQ(slot.getCurrentButton(), slot.getTypeButton(2));
  // Loading the buttons again: the shown picture follows its replacement.
  slot.loadTypeButtons(&slots);
  EXPECT_EQ(slot.getCurrentButton(), slot.getTypeButton(2));

  cHeroTowerProperties empty;
  slot.setTowerNode(&empty);
  EXPECT_EQ(slot.getCurrentButton(), nullptr);
  slot.loadTypeButtons(&slots);
  EXPECT_EQ(slot.getCurrentButton(), nullptr);
  EXPECT_FALSE(slot.setPressed(true));
}

}  // namespace shoptest
