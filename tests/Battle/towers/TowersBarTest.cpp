// The towers bar over a real battle's towers side: its tower slots take the
// roots' prices, a press on an affordable slot dragged off the bar becomes a
// build that the towers manager completes, a tap builds nothing, an
// unaffordable slot refuses the press; the panel slides, and the bar's save
// stream of the hero deck.
#include <cstring>
#include <map>
#include <vector>

#include "Battle/cSaveBuffer.h"
#include "Gui/input/PointerButtons.h"
#include "TowersFixture.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarPanelSlide.h"
#include "Battle/towers/cTowersBarV1.h"

namespace towerstest {
namespace {

// Right panel anchored bottom-right on the 1024 x 768 test screen: open at
// x 824, closed at x 1024. Slot i (40 x 40) stands at x 834 + 50i, y 718.
// `extra`: more elements of the bar.
std::string barLayout(const std::string& extra = "") {
  std::string slots;
  for (int i = 0; i < 4; ++i) {
    const std::string pos = std::to_string(-(10 + 50 * i)) + ",50";
    slots += "<slot><button><out texture=\"gui/button_out.png\" rect=\"0,0,40,40\" position=\"" +
             pos + "\" anchor=\"2\"/><pressed texture=\"gui/button_pressed.png\" "
             "rect=\"0,0,40,40\" position=\"" + pos + "\" anchor=\"2\"/></button></slot>";
  }
  return "<towers_bar hide_delta=\"100\">"
         "<vertical_horizontal_drag_and_drop_base sector_start=\"45\" sector_end=\"135\""
         " distance_to_change_list_state=\"4\"/>"
         "<left_slots_moving anchor=\"3\" start=\"0,0\" target=\"0,0\" speed=\"900,0\"/>"
         "<right_slots_moving anchor=\"2\" start=\"0,0\" target=\"200,0\" speed=\"-900,0\""
         " inverse=\"1\"/><tip hide_length=\"10\"/>" + extra +
         "<worlds><world world_number=\"7\">"
         "<hero icons_delta=\"60,0\"><slots_settings slots_total=\"3\"/></hero><slots>" +
         slots + "</slots></world></worlds></towers_bar>";
}

class TowersBarTest : public TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    writeData(cTowersBarV1::kLayoutPath, barLayout());
    startTowers();
    m_bar = std::make_unique<cTowersBarV1>();
  }
  void TearDown() override {
    m_bar.reset();
    TowersFixture::TearDown();
  }
  // One step of the battle: the bar, then a started drag goes to the towers
  // manager as the battle does.
  int barStep(bool* hero = nullptr) {
    beginPointerButtonsFrame();
    bool fromHero = false;
    const int type = m_bar->update(0.016f, &fromHero);
    if (hero) *hero = fromHero;
    if (type >= 0) m_towers->startFloatingTower(type, cTowersManager::kFromTowerSlot, kWorld);
    return type;
  }
  // Presses slot index, moves the pointer to `to` (still pressed) and
  // releases; the drag's type, or -1.
  int pressMoveRelease(int index, Engine::cVector2 to) {
    const int x = 854 + 50 * index, y = 738;
    m_pointer->press(x, y);
    int started = barStep();
    m_pointer->moveTo(int(to.x), int(to.y));
    for (int i = 0; i < 3 && started < 0; ++i) started = barStep();
    m_pointer->release();
    barStep();
    return started;
  }

  std::unique_ptr<cTowersBarV1> m_bar;
};

TEST_F(TowersBarTest, SlotsTakeTheRootPricesAndTheOpenPanelPlacesThem) {
  ASSERT_EQ(m_bar->getTowerSlotCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m_bar->getTowerSlot(i)->getPrice(), 100) << i;
  EXPECT_EQ(m_bar->getTowerSlot(4), nullptr);
  EXPECT_EQ(m_bar->rightSlide().m_state, cTowersBarPanelSlide::kOpen);
  EXPECT_EQ(m_bar->rightSlide().m_position, Engine::cVector2(824, 768));
  EXPECT_FLOAT_EQ(m_bar->getHideLength(), 10.0f);
  Engine::cVector2 centre;
  m_bar->getSlotButtonPosition(1, &centre);
  EXPECT_EQ(centre, Engine::cVector2(904, 718)) << "the middle of the slot's top edge";
  EXPECT_TRUE(m_bar->isFieldInputFree());
}

TEST_F(TowersBarTest, DraggingAnAffordableSlotOntoAFreeCellBuildsAndPays) {
  const int type = pressMoveRelease(0, Engine::cVector2(860, 690));
  ASSERT_EQ(type, 0);
  EXPECT_EQ(m_bar->getDraggedWorldNumber(), getWorldNumber(0));
  ASSERT_NE(m_towers->getFloatingTower(), nullptr);
  m_towers->releaseFloatingTower(cell(3, 5), cell(3, 5));
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  EXPECT_EQ(m_towers->getTowers().front()->getType(), 0);
  EXPECT_EQ(m_state->getMoney(), 900);
  // The bar slid away while the tower was dragged and comes back.
  for (int i = 0; i < 200 && m_bar->getState() != cTowersBarV1::kShown; ++i) barStep();
  EXPECT_EQ(m_bar->getState(), cTowersBarV1::kShown);
  EXPECT_FLOAT_EQ(m_bar->getHideOffset(), 0.0f);
}

TEST_F(TowersBarTest, ATapOrAnUnaffordableSlotStartsNothing) {
  // A tap without moving: no drag, and the field takes the pointer again.
  m_pointer->press(854, 738);
  EXPECT_EQ(barStep(), -1);
  EXPECT_TRUE(m_bar->isPressPending());
  EXPECT_FALSE(m_bar->isFieldInputFree());
  m_pointer->release();
  EXPECT_EQ(barStep(), -1);
  EXPECT_TRUE(m_bar->isFieldInputFree());
  EXPECT_EQ(m_towers->getFloatingTower(), nullptr);

  // Exactly the price is enough; one unit less refuses the press.
  m_state->setMoney(100);
  EXPECT_EQ(pressMoveRelease(0, Engine::cVector2(854, 690)), 0);
  m_towers->cancelFloatingTower();
  for (int i = 0; i < 200 && m_bar->getState() != cTowersBarV1::kShown; ++i) barStep();
  m_state->setMoney(99);
  EXPECT_EQ(pressMoveRelease(0, Engine::cVector2(854, 690)), -1);
  EXPECT_FALSE(m_bar->isPressPending());
  EXPECT_EQ(m_towers->getFloatingTower(), nullptr);
  EXPECT_EQ(m_state->getMoney(), 99);
}

TEST_F(TowersBarTest, TheRightButtonAndTheSlideMoveThePanelBothWays) {
  cTowersBarPanelSlide& right = m_bar->rightSlide();
  right.moveToStart();
  for (int i = 0; i < 60 && right.m_state != cTowersBarPanelSlide::kClosed; ++i) right.update(0.05f);
  EXPECT_EQ(right.m_state, cTowersBarPanelSlide::kClosed);
  EXPECT_EQ(right.m_position, Engine::cVector2(1024, 768));
  right.moveToTarget();
  right.update(0.1f);  // takes the request and moves 90 units left
  EXPECT_EQ(right.m_state, cTowersBarPanelSlide::kOpening);
  EXPECT_FLOAT_EQ(right.m_position.x, 934.0f);
  right.update(0.2f);  // would pass the target: lands on it, arrival shows next update
  EXPECT_EQ(right.m_position, Engine::cVector2(824, 768));
  EXPECT_EQ(right.m_state, cTowersBarPanelSlide::kOpening);
  right.update(0.0f);
  EXPECT_EQ(right.m_state, cTowersBarPanelSlide::kOpen);
}

// The hero-slot lesson asks the hero panel out and the tower panel in at
// every frame; once the panels are laid out for a mission, nothing asked
// before moves them again.
TEST_F(TowersBarTest, LaidOutPanelsStayWhereTheLayoutPutsThem) {
  cTowersBarPanelSlide& right = m_bar->rightSlide();
  m_bar->leftSlide().moveToTarget();
  right.moveToStart();
  m_bar->layoutPanels();
  for (int i = 0; i < 30; ++i) barStep();
  EXPECT_EQ(right.m_state, cTowersBarPanelSlide::kOpen);
  EXPECT_EQ(right.m_position, Engine::cVector2(824, 768));
  EXPECT_TRUE(m_bar->getTowerSlot(0)->hitTest(Engine::cVector2(854, 738)));
}

TEST_F(TowersBarTest, SaveStreamCarriesTheDeckAndRefusesAWrongCount) {
  m_state->setSlotHeroTower(1, cHeroTowerProperties(2, 150.0f, 1, 2));
  m_state->setSlotHeroTower(3, cHeroTowerProperties(0, 10.0f, 0, 1));
  cSaveBuffer out;
  m_bar->save(&out);
  cSaveBuffer saved(out.bytes());
  const std::map<int, cHeroTowerProperties> before(m_state->getDeck().begin(),
                                                   m_state->getDeck().end());
  m_state->setSlotHeroTower(1, cHeroTowerProperties());
  m_state->setSlotHeroTower(3, cHeroTowerProperties());
  m_bar->restore(&saved);
  for (int slot = 1; slot <= 3; ++slot) {
    auto it = before.find(slot);
    const cHeroTowerProperties expected = it == before.end() ? cHeroTowerProperties() : it->second;
    EXPECT_EQ(*m_state->getSlotHeroTower(slot), expected) << slot;
  }

  // Four records where the world has three slots, or a record longer than
  // any record: the whole stream is refused and the deck stays.
  for (std::vector<std::int32_t> head : {std::vector<std::int32_t>{4, 0, 0, 0, 0},
                                         std::vector<std::int32_t>{3, 1 << 20}}) {
    std::vector<std::uint8_t> bytes(head.size() * 4);
    std::memcpy(bytes.data(), head.data(), bytes.size());
    cSaveBuffer bad(bytes);
    m_bar->restore(&bad);
    EXPECT_EQ(m_state->getSlotHeroTower(1)->m_type, 2);
  }
}

}  // namespace
}  // namespace towerstest
