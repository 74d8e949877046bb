// The hero deck of the towers bar over a real battle's towers side: a filled
// slot builds its hero tower at the hero price and the deck gets it back when
// the battle ends (over build, resume and a refused save); buying extra
// slots debits once and sets the right flag; the deck slot widgets with
// damaged records and short data; the buy-hero dialog.
#include <cstring>
#include <map>
#include <vector>

#include "Battle/cSaveBuffer.h"
#include "Battle/cSaveReader.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cHeroTowerProperties.h"
#include "Battle/towers/cBuyHeroDlg.h"
#include "Battle/towers/cBuyHeroSlotsDlg.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cHeroTowerSlotAdditional.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "TowersFixture.h"
#include "Widgets/XmlDocument.h"

namespace heroslotstest {
namespace {

using towerstest::kWorld;

// A slot button picture; `left` is where it starts in its (atlas) texture.
std::string heroSlotButton(int left, const std::string& pos, int anchor) {
  const std::string rect = "rect=\"" + std::to_string(left) + ",0,40,40\"";
  return "<button><out texture=\"gui/button_out.png\" " + rect + " position=\"" + pos +
         "\" anchor=\"" + std::to_string(anchor) +
         "\"/><pressed texture=\"gui/button_pressed.png\" " + rect + " position=\"" + pos +
         "\" anchor=\"" + std::to_string(anchor) +
         "\"/></button><price font=\"fonts/main.font\" texture=\"fonts/main.png\"/>";
}

// Hero deck anchored bottom-left: 5 slots, 2 owned by everybody; extra slot
// prices in flag order: 10 stars, 20 coins, 30 stars and 40 coins. Slot
// buttons are 40 x 40 and 60 apart; the last shown one stands 60 left of the
// panel point, the panel opens 60 per shown slot: slot k of n shown has its
// top-left corner at (60 (k - 1), 718). `slotCount` children of "slots"
// (slot 2 starts 30 into its texture, as in an atlas).
std::string heroBarLayout(int slotCount = 4) {
  std::string slots;
  for (int i = 0; i < slotCount; ++i)
    slots += "<slot>" + heroSlotButton(i == 1 ? 30 : 0, std::to_string(-(10 + 50 * i)) + ",50", 2) +
             "</slot>";
  return "<towers_bar hide_delta=\"100\">"
         "<vertical_horizontal_drag_and_drop_base sector_start=\"45\" sector_end=\"135\""
         " distance_to_change_list_state=\"4\"/>"
         "<left_slots_moving anchor=\"3\" start=\"0,0\" target=\"0,0\" speed=\"900,0\"/>"
         "<right_slots_moving anchor=\"2\" start=\"0,0\" target=\"200,0\" speed=\"-900,0\""
         " inverse=\"1\"/><tip hide_length=\"10\"/><worlds><world "
         "world_number=\"0\"><slots/></world>"
         "<world world_number=\"7\"><hero start_pos=\"-60,50\" icons_delta=\"60,0\" anchor=\"3\""
         " rank_delta=\"2,-2\" rank_icon_delta=\"10,60\">"
         "<slot texture=\"gui/button_out.png\" rect=\"0,0,40,40\"/>"
         "<slots_settings slots_total=\"5\" slots_in_use=\"2\"><additional_slots>"
         "<a price_stars=\"10\"/><b price_coins=\"20\"/><c price_stars=\"30\"/>"
         "<d price_stars=\"5\" price_coins=\"40\"/></additional_slots></slots_settings>"
         "<slot_additional><button group_id=\"0\"><out texture=\"gui/button_out.png\""
         " rect=\"0,0,40,40\" anchor=\"3\"/></button><caption font=\"fonts/main.font\""
         " texture=\"fonts/main.png\" localized=\"0\"/></slot_additional></hero><slots>" +
         slots + "</slots></world></worlds></towers_bar>";
}

std::string buyDialog(const std::string& caption) {
  return "<d size=\"400,200\" anchor=\"4\"><button tag=\"buy_btn\"><button><out "
         "texture=\"gui/button_out.png\" rect=\"0,0,40,40\"/></button></button>"
         "<button tag=\"close_btn\"><button><out texture=\"gui/button_out.png\" "
         "rect=\"0,0,40,40\" position=\"60,0\"/></button></button>"
         "<text tag=\"caption\" font=\"fonts/main.font\" texture=\"fonts/main.png\" "
         "localized=\"0\" string=\"" +
         caption + "\"/></d>";
}

cHeroTowerProperties hero(int type, float experience = 50.0f) {
  cHeroTowerProperties record(type, experience, 0, 1);
  record.m_world = kWorld;
  return record;
}

class HeroSlotsTest : public towerstest::TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    writeData(cTowersBarV1::kLayoutPath, heroBarLayout());
    writeData(cBuyHeroSlotsByStars::kLayoutPath, buyDialog("Buy for %dp of your %da stars"));
    writeData(cBuyHeroSlotsByCoins::kLayoutPath, buyDialog("Buy for %dp of your %da coins"));
    writeData(cNotEnoughDlg::kLayoutPath, buyDialog("%dp%cur stars: you have %cur"));
    startTowers();
  }
  void TearDown() override {
    if (m_towers) m_towers->setTowersBar(nullptr);
    m_bar.reset();
    TowersFixture::TearDown();
  }
  // The bar of a mission that starts now.
  void startBar() {
    m_bar = std::make_unique<cTowersBarV1>();
    m_bar->reloadHeroSlotsAndPanels();
    // As the battle wires it: the towers manager works with the bar's hero slots.
    m_towers->setTowersBar(m_bar.get());
  }
  int barStep(bool* hero = nullptr) {
    beginPointerButtonsFrame();
    bool fromHero = false;
    const int type = m_bar->update(0.016f, &fromHero);
    if (hero) *hero = fromHero;
    if (type >= 0)
      m_towers->startFloatingTower(
          type, fromHero ? cTowersManager::kFromHeroSlot : cTowersManager::kFromTowerSlot,
          m_bar->getDraggedWorldNumber());
    return type;
  }
  // Presses at (x, y), drags upwards and releases: the drag's type or -1.
  int dragFrom(int x, int y, bool* hero) {
    m_pointer->press(x, y);
    int started = barStep(hero);
    m_pointer->moveTo(x + 4, y - 48);
    for (int i = 0; i < 3 && started < 0; ++i) started = barStep(hero);
    m_pointer->release();
    barStep();
    return started;
  }
  std::map<int, cHeroTowerProperties> deck(int slots = 5) {
    std::map<int, cHeroTowerProperties> out;
    for (int i = 1; i <= slots; ++i) out[i] = *m_state->getSlotHeroTower(i);
    return out;
  }
  std::string flags() { return m_state->getStringValue("hero_towers_additional", ""); }

  std::unique_ptr<cTowersBarV1> m_bar;
};

TEST_F(HeroSlotsTest, AHeroSlotBuildsAtTheHeroPriceAndTheDeckGetsItBack) {
  m_state->setSlotHeroTower(1, hero(2, 75.0f));
  m_state->setSlotHeroTower(2, hero(0));
  const auto before = deck();
  startBar();
  ASSERT_EQ(m_bar->getHeroSlots()->usedSlotCount(), 2);
  // Two slots shown: the first at x 0, the second at x 60.
  Engine::cVector2 first, second;
  ASSERT_TRUE(m_bar->getHeroSlotButtonPosition(1, &first));
  ASSERT_TRUE(m_bar->getHeroSlotButtonPosition(2, &second));
  EXPECT_EQ(first, Engine::cVector2(0, 718));
  EXPECT_EQ(second, Engine::cVector2(60, 718));

  // ceil(100 x 1.5): one unit less refuses the press, no drag starts.
  m_state->setMoney(149);
  bool fromHero = false;
  EXPECT_EQ(dragFrom(20, 738, &fromHero), -1);
  EXPECT_EQ(m_towers->getFloatingTower(), nullptr);

  m_state->setMoney(150);
  ASSERT_EQ(dragFrom(20, 738, &fromHero), 2);
  EXPECT_TRUE(fromHero);
  EXPECT_EQ(m_bar->getDraggedWorldNumber(), kWorld);
  EXPECT_EQ(m_state->m_draggedHeroSlot, -1);
  ASSERT_NE(m_towers->getFloatingTower(), nullptr);
  // The tower stands where it is dragged to.
  m_towers->getFloatingTower()->setPosition(cell(3, 5));
  m_towers->releaseFloatingTower(cell(3, 5), cell(3, 5));
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  EXPECT_EQ(m_towers->getTowers().front()->getType(), 2);
  EXPECT_EQ(m_towers->getTowers().front()->getHeroProperties(), before.at(1));
  EXPECT_EQ(m_state->getMoney(), 0);
  // The game state's slot is empty while the tower stands: one slot shows,
  // the remaining one closed up to the first place.
  EXPECT_EQ(m_state->getSlotHeroTower(1)->m_type, -1);
  EXPECT_EQ(m_bar->getHeroSlots()->usedSlotCount(), 1);
  guiManager* buttons = m_bar->getHeroSlots()->getManager();
  EXPECT_FALSE(buttons->getObject(1)->m_visible);
  EXPECT_EQ(buttons->getObject(2)->getPosition(), Engine::cVector2(-60, 50));

  // The profile saved meanwhile keeps the whole deck (the battle's copy).
  m_state->saveGame();
  m_state->loadGame();
  EXPECT_EQ(m_state->getSlotHeroTower(1)->m_type, 2);
  m_state->setSlotHeroTower(1, cHeroTowerProperties());

  // Leaving the battle: the tower is back in its slot, nothing doubled.
  m_bar->storeHeroSlots(false);
  EXPECT_EQ(deck(), before);
}

TEST_F(HeroSlotsTest, AResumedSaveKeepsTheTowersInPlayOwedToTheDeck) {
  m_state->setSlotHeroTower(1, hero(2));
  m_state->setSlotHeroTower(2, hero(1));
  const auto before = deck();
  startBar();
  // A wave starts with hero 1 on the field: its slot is empty in the save.
  m_state->setSlotHeroTower(1, cHeroTowerProperties());
  cSaveBuffer out;
  m_bar->save(&out);
  const std::vector<std::uint8_t> bytes = out.bytes();
  {
    cSaveReader reader(bytes.data(), bytes.size());
    EXPECT_TRUE(m_bar->check(reader));
    EXPECT_EQ(reader.remaining(), 0u);
  }
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  EXPECT_EQ(count, 5);  // every slot, empty ones included
  m_bar->storeHeroSlots(false);
  m_bar.reset();

  // The player resumes: the mission starts with the whole deck, then the
  // save empties slot 1 again.
  EXPECT_EQ(deck(), before);
  startBar();
  cSaveBuffer in(bytes);
  m_bar->restore(&in);
  EXPECT_EQ(m_state->getSlotHeroTower(1)->m_type, -1);
  EXPECT_EQ(m_state->getSlotHeroTower(2)->m_type, 1);
  m_bar->storeHeroSlots(true);
  EXPECT_EQ(deck(), before);

  // A count other than the slot total, or a record longer than any record:
  // refused by the check and by restore, the deck stays.
  for (std::vector<std::int32_t> head :
       {std::vector<std::int32_t>{4, 0, 0, 0, 0}, std::vector<std::int32_t>{5, 1 << 20}}) {
    std::vector<std::uint8_t> bad(head.size() * 4);
    std::memcpy(bad.data(), head.data(), bad.size());
    cSaveReader reader(bad.data(), bad.size());
    EXPECT_FALSE(m_bar->check(reader));
    cSaveBuffer file(bad);
    m_bar->restore(&file);
    EXPECT_EQ(deck(), before);
  }
}

TEST_F(HeroSlotsTest, BuyingASlotDebitsOnceAndSetsItsFlag) {
  startBar();
  cHeroSlots* slots = m_bar->getHeroSlots();
  // A new profile: one "0 " per extra slot.
  EXPECT_EQ(flags(), "0 0 0 ");
  EXPECT_EQ(slots->getSlotCount(), 2);

  // The buy buttons of the management phase: only the next one is on offer.
  m_bar->setManagementMode(true);
  auto* next = dynamic_cast<cHeroTowerSlotAdditional*>(slots->getManager()->getObject(3));
  auto* later = dynamic_cast<cHeroTowerSlotAdditional*>(slots->getManager()->getObject(4));
  ASSERT_TRUE(next && later);
  EXPECT_EQ(next->getOffer(), cHeroTowerSlotAdditional::kByStars);
  EXPECT_EQ(later->getOffer(), cHeroTowerSlotAdditional::kNotYet);
  EXPECT_FALSE(later->m_enabled);
  later->purchase(slots);
  EXPECT_TRUE(slots->noDialogOpen());

  // Too few stars: the not-enough dialog, with every "%cur" but the first kept.
  m_state->setStars(7);
  next->purchase(slots);
  ASSERT_TRUE(slots->getNotEnoughDialog()->m_visible);
  EXPECT_FALSE(m_bar->isFieldInputFree());
  auto* caption = dynamic_cast<guiText*>(slots->getNotEnoughDialog()->getChild("caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getText(), L"107 stars: you have %cur");
  slots->getNotEnoughDialog()->close();

  // Enough: the stars dialog shows price and stars; buying debits once.
  m_state->setStars(25);
  next->purchase(slots);
  cBuyHeroSlotsDlgBase* dialog = slots->getStarsDialog();
  ASSERT_TRUE(dialog->m_visible);
  caption = dynamic_cast<guiText*>(dialog->getChild("caption"));
  EXPECT_EQ(caption->getText(), L"Buy for 10 of your 25 stars");
  slots->completePurchase(cBuyHeroSlotsDlgBase::kStars, dialog->getPrice(), dialog->getSlotIndex());
  EXPECT_EQ(m_state->getStars(), 15);
  EXPECT_EQ(flags(), "1 0 0 ");
  EXPECT_EQ(slots->getSlotCount(), 3);
  // The same flag again buys nothing.
  slots->completePurchase(cBuyHeroSlotsDlgBase::kStars, 10, 0);
  EXPECT_EQ(m_state->getStars(), 15);

  // The second extra slot is priced in coins and sets character 2.
  next = dynamic_cast<cHeroTowerSlotAdditional*>(slots->getManager()->getObject(4));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getOffer(), cHeroTowerSlotAdditional::kByCoins);
  m_state->setCoins(19);
  next->purchase(slots);
  EXPECT_EQ(dynamic_cast<guiText*>(slots->getCoinsDialog()->getChild("caption"))->getText(),
            L"Buy for 20 of your 19 coins");
  slots->completePurchase(cBuyHeroSlotsDlgBase::kCoins, 20, 1);
  EXPECT_EQ(flags(), "1 0 0 ");
  EXPECT_EQ(m_state->getCoins(), 19);
  m_state->setCoins(20);
  slots->completePurchase(cBuyHeroSlotsDlgBase::kCoins, 20, 1);
  EXPECT_EQ(flags(), "1 1 0 ");
  EXPECT_EQ(m_state->getCoins(), 0);
}

// After the mission: a field tower picked up and dropped on a filled slot
// goes into the deck, and the slot's hero tower stands in its place.
TEST_F(HeroSlotsTest, AFieldTowerDroppedOnASlotSwapsWithItsHeroTower) {
  m_state->setSlotHeroTower(1, hero(2, 80.0f));
  startBar();
  cTowerBase* field = build(0, cell(3, 5));
  ASSERT_NE(field, nullptr);
  const cHeroTowerProperties fieldRecord = field->getHeroProperties();
  m_bar->setManagementMode(true);
  // Management shows every slot: slot 1 at the far left.
  Engine::cVector2 slot;
  ASSERT_TRUE(m_bar->getHeroSlotButtonPosition(1, &slot));
  const Engine::cVector2 at = cell(3, 5);
  m_pointer->press(int(at.x), int(at.y));
  beginPointerButtonsFrame();
  m_towers->update(0.016f);
  ASSERT_NE(m_towers->getFloatingTower(), nullptr);
  EXPECT_TRUE(m_towers->getTowers().empty());
  m_pointer->moveTo(int(slot.x) + 20, int(slot.y) + 20);
  beginPointerButtonsFrame();
  m_towers->update(0.016f);
  auto* button = dynamic_cast<cTowerHeroSlot*>(m_bar->getHeroSlots()->getManager()->getObject(1));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getPreviewPriceButton(), button->getPriceButton(0));
  m_pointer->release();
  beginPointerButtonsFrame();
  m_towers->update(0.016f);
  EXPECT_EQ(*m_state->getSlotHeroTower(1), fieldRecord);
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  EXPECT_EQ(m_towers->getTowers().front()->getType(), 2);
  EXPECT_EQ(m_towers->getTowers().front()->getHeroProperties().m_experience, 80.0f);
  EXPECT_TRUE(m_bar->getHeroSlots()->isTowerPlaced());
}

// Data with more extra slots than the profile's flags: the missing flags
// count as not bought and are written out when one of them is bought.
TEST_F(HeroSlotsTest, AShortFlagStringIsReadAsNotBoughtAndGrownOnWrite) {
  m_state->setStringValue("hero_towers_additional", "1 ");
  startBar();
  cHeroSlots* slots = m_bar->getHeroSlots();
  EXPECT_EQ(slots->getSlotCount(), 3);
  m_bar->setManagementMode(true);
  // Slot 4 offers flag 1 (coins), slot 5 flag 2 (not yet).
  auto* offer = dynamic_cast<cHeroTowerSlotAdditional*>(slots->getManager()->getObject(4));
  auto* after = dynamic_cast<cHeroTowerSlotAdditional*>(slots->getManager()->getObject(5));
  ASSERT_TRUE(offer && after);
  EXPECT_EQ(offer->getFlagIndex(), 1);
  EXPECT_EQ(after->getFlagIndex(), 2);
  m_state->setCoins(50);
  slots->completePurchase(cBuyHeroSlotsDlgBase::kCoins, 20, 1);
  EXPECT_EQ(flags(), "1 1 0 ");
  EXPECT_EQ(slots->getSlotCount(), 4);
}

TEST_F(HeroSlotsTest, SlotWidgetsTreatDamagedRecordsAndMissingButtonsAsEmpty) {
  // Two tower kinds in the world's "slots": no buttons for types 2 and 3.
  writeData(cTowersBarV1::kLayoutPath, heroBarLayout(2));
  m_state->setSlotHeroTower(1, hero(3));
  cHeroTowerProperties bad = hero(0);
  bad.m_type = 9;
  m_state->setSlotHeroTower(2, bad);
  startBar();
  cHeroSlots* slots = m_bar->getHeroSlots();
  EXPECT_EQ(slots->usedSlotCount(), 2);
  for (int id = 1; id <= 2; ++id) {
    auto* button = dynamic_cast<cTowerHeroSlot*>(slots->getManager()->getObject(id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getCurrentPriceButton(), nullptr) << id;
    EXPECT_EQ(button->getPriceButton(2), nullptr);
    EXPECT_FALSE(button->setPressed(true)) << id;
    button->setBackgroundAnchor(3);
    button->draw();
  }
  m_state->setMoney(1000);
  bool fromHero = false;
  EXPECT_EQ(dragFrom(20, 738, &fromHero), -1);
}

// A hero tower of a world whose trees are not loaded (world 8 has slot
// pictures in the bar's layout but no tower tree) has no tree to show: its
// slot stays without a price button, as an empty one.
TEST_F(HeroSlotsTest, ASlotWhoseWorldHasNoTreeShowsNoPriceButton) {
  std::string layout = heroBarLayout();
  const std::string noSlots = "<world world_number=\"0\"><slots/></world>";
  layout.replace(layout.find(noSlots), noSlots.size(),
                 "<world world_number=\"8\"><slots><slot>" + heroSlotButton(0, "-10,50", 2) +
                     "</slot></slots></world>");
  writeData(cTowersBarV1::kLayoutPath, layout);
  cHeroTowerProperties stranger = hero(0);
  stranger.m_world = 8;
  m_state->setSlotHeroTower(1, stranger);
  m_state->setSlotHeroTower(2, hero(0));
  startBar();
  cHeroSlots* slots = m_bar->getHeroSlots();
  auto* strangerSlot = dynamic_cast<cTowerHeroSlot*>(slots->getManager()->getObject(1));
  auto* ownSlot = dynamic_cast<cTowerHeroSlot*>(slots->getManager()->getObject(2));
  ASSERT_NE(strangerSlot, nullptr);
  ASSERT_NE(ownSlot, nullptr);
  EXPECT_EQ(strangerSlot->getCurrentPriceButton(), nullptr);
  EXPECT_EQ(strangerSlot->getRankIcon(), nullptr);
  EXPECT_EQ(ownSlot->getCurrentPriceButton(), ownSlot->getPriceButton(0));
  EXPECT_NE(ownSlot->getCurrentPriceButton(), nullptr);
}

// A layout without slots for a deck record's world (an empty slot's world 0,
// or the whole file gone) says so once a battle, naming the file and the
// world, and still gives every owned slot its button: the slots after it
// keep theirs.
class HeroSlotsWithoutLayoutTest : public HeroSlotsTest {
 protected:
  // Slot 1 holds hero 2, slot 2 is empty (world 0), the bought slot 3 holds
  // hero 0; the bar is started, opened for the deck and closed.
  std::vector<std::string> startDeckBar() {
    m_state->setStringValue("hero_towers_additional", "1 ");
    m_state->setSlotHeroTower(1, hero(2));
    m_state->setSlotHeroTower(2, cHeroTowerProperties());
    m_state->setSlotHeroTower(3, hero(0));
    m_log.clear();
    startBar();
    m_bar->setManagementMode(true);
    m_bar->setManagementMode(false);
    std::vector<std::string> lines;
    for (std::size_t at = 0; (at = m_log.find("cHeroSlots:", at)) != std::string::npos; ++at)
      lines.push_back(m_log.substr(at, m_log.find('\n', at) - at));
    return lines;
  }
  cTowerHeroSlot* slotButton(int id) {
    return dynamic_cast<cTowerHeroSlot*>(m_bar->getHeroSlots()->getManager()->getObject(id));
  }
};

TEST_F(HeroSlotsWithoutLayoutTest, AnEmptySlotsWorldMissingIsSaidOnceAndTheSlotsAfterItStay) {
  std::string layout = heroBarLayout();
  const std::string emptyWorld = "<world world_number=\"0\"><slots/></world>";
  layout.erase(layout.find(emptyWorld), emptyWorld.size());
  writeData(cTowersBarV1::kLayoutPath, layout);
  const std::vector<std::string> lines = startDeckBar();
  ASSERT_EQ(lines.size(), 1u) << m_log;
  EXPECT_NE(lines[0].find("'game/towers_bar_v1.xml' has no slots for world 0;"), std::string::npos)
      << lines[0];
  ASSERT_EQ(m_bar->getHeroSlots()->getSlotCount(), 3);
  ASSERT_NE(slotButton(2), nullptr);
  EXPECT_EQ(slotButton(2)->getCurrentPriceButton(), nullptr);
  ASSERT_NE(slotButton(3), nullptr);
  EXPECT_NE(slotButton(3)->getCurrentPriceButton(), nullptr);
  EXPECT_EQ(slotButton(3)->getCurrentPriceButton(), slotButton(3)->getPriceButton(0));
}

TEST_F(HeroSlotsWithoutLayoutTest, AMissingFileIsNamedOnceWithTheWorldItLacks) {
  std::filesystem::remove(m_root.path() / "data" / cTowersBarV1::kLayoutPath);
  const std::vector<std::string> lines = startDeckBar();
  ASSERT_EQ(lines.size(), 1u) << m_log;
  EXPECT_NE(lines[0].find("'game/towers_bar_v1.xml' has no slots for world 7;"), std::string::npos)
      << lines[0];
  // Without the file's hero settings one slot is owned; it stays, showing no tower.
  ASSERT_EQ(m_bar->getHeroSlots()->getSlotCount(), 1);
  ASSERT_NE(slotButton(1), nullptr);
  EXPECT_EQ(slotButton(1)->getCurrentPriceButton(), nullptr);
}

TEST_F(HeroSlotsTest, TheTowerPanelPointsAtTheTopMiddleOfTheSlotPicture) {
  startBar();
  // Slot 2's picture starts 30 units into its texture; the lessons point at
  // the middle of its top edge, 20 right of its corner (the panel is open at
  // x 824).
  Engine::cVector2 centre;
  m_bar->getSlotButtonPosition(1, &centre);
  EXPECT_EQ(centre, Engine::cVector2(904, 718));
}

class BuyHeroDlgTest : public towerstest::TowersFixture {};

TEST_F(BuyHeroDlgTest, EnoughStarsShowTheDescriptionElseOnlyTheInsufficientText) {
  writeData(
      "game/buy_hero.xml",
      "<d><description font=\"fonts/main.font\" texture=\"fonts/main.png\" localized=\"0\""
      " string=\"%d of %d %s %n\"/><insufficient font=\"fonts/main.font\""
      " texture=\"fonts/main.png\" localized=\"0\" string=\"Needs %d \xC3\xA9toiles\"/>"
      "<btnleft><button><out texture=\"gui/button_out.png\" rect=\"0,0,40,40\"/></button></btnleft>"
      "<btnright><button><out texture=\"gui/button_out.png\" "
      "rect=\"0,0,40,40\"/></button></btnright>"
      "<btncenter><button><out texture=\"gui/button_out.png\" "
      "rect=\"0,0,40,40\"/></button></btncenter>"
      "<btnrightcenter><button><out texture=\"gui/button_out.png\" "
      "rect=\"0,0,40,40\"/></button></btnrightcenter>"
      "<btnclose><button><out texture=\"gui/button_out.png\" "
      "rect=\"0,0,40,40\"/></button></btnclose></d>");
  startTowers();
  XmlHandle node = adoptXml(openLayout("game/buy_hero.xml"));
  ASSERT_NE(node.get(), nullptr);
  cBuyHeroDlg dialog(node.get());
  node.reset();
  struct Row {
    int stars;
    bool enough;
  };
  for (Row row : {Row{50, true}, Row{49, false}}) {
    m_state->setStars(row.stars);
    dialog.setPrice(50);
    dialog.show(true);
    EXPECT_EQ(dialog.getDescriptionText()->m_visible, row.enough) << row.stars;
    EXPECT_EQ(dialog.getLeftButton()->m_visible, row.enough);
    EXPECT_EQ(dialog.getRightButton()->m_visible, row.enough);
    EXPECT_EQ(dialog.getInsufficientText()->m_visible, !row.enough);
    EXPECT_EQ(dialog.getRightCenterButton()->m_visible, !row.enough);
    EXPECT_FALSE(dialog.getCenterButton()->m_visible);
    EXPECT_FALSE(dialog.getCloseButton()->m_visible);
    if (row.enough)
      EXPECT_EQ(dialog.getDescriptionText()->getText(), L"50 of 50 %s %n");
    else
      EXPECT_EQ(dialog.getInsufficientText()->getText(), L"Needs 50 \u00e9toiles");
    dialog.show(false);
  }
  // The cancelling button reports the right-button id.
  EXPECT_EQ(dialog.getRightCenterButton()->m_id, cDialog::kRightButtonId);
}

}  // namespace
}  // namespace heroslotstest
