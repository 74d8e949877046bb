// The supply widget over real prices and a real profile: a purchase pays
// once and counts once (and survives a restart), a shortfall changes
// nothing, a locked supply unlocks free, a chest is saved before the
// roulette is asked for, a widget of no supply sells nothing and one whose
// price the file damaged sells at the built-in price. Also the supplies column: "suppl" children become widgets in its
// slider, and the locked column ignores input and the tutorial.
#include "Engine/cXML.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "Events/EventRewards.h"
#include "Progress/GameStateKey.h"
#include "Progress/Supplies.h"
#include "Progress/cTutorialManager.h"
#include "Progress/cSuppliesControl.h"
#include "Shop/cSupplyWidget.h"
#include "Shop/cSuppliesColumnPage.h"
#include "Widgets/cSlider.h"
#include "ShopFixture.h"

namespace shoptest {

// Buys supplies through cSupplyWidget and checks what that leaves in the game state, the reports
// and the widget's own children. The widgets are built from small layouts such as the one made
// here, whose "-" texts show whether update() has written over them. Prices come from a file that
// the fixture writes before the game starts, and a restart in the middle of a test proves that a
// result was saved and not just held in memory. The later tests cover the tutorial lesson and the
// column that collects the widgets.
std::string supplyNodeText(const char* type) {
  return std::string("<suppl type=\"") + type +
         "\"><text tag=\"price_text\" string=\"-\"/><text tag=\"number_text\" string=\"-\"/>"
         "<image tag=\"supply_icon\"/><image tag=\"gray_supply_icon\"/></suppl>";
}

// Adds a price file and a supplies control to the shop fixture. The control is built after start()
// and released before the base class stops the game state.
class SupplyWidgetTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // An entry's position is its supply type: type 0 costs 100, type 1 has the unusable -5, and
    // type 6 costs 10. The entries between have no price of their own.
    writeData("common/suppliescontrol.xml",
              "<s><supply price_buy=\"100\"/><supply price_buy=\"-5\"/><supply/><supply/>"
              "<supply/><supply/><supply price_buy=\"10\"/></s>");
    start();
    m_supplies = std::make_unique<cSuppliesControl>();
  }
  void TearDown() override {
    m_supplies.reset();
    ShopFixture::TearDown();
  }
  std::unique_ptr<cSupplyWidget> widget(const char* type) {
    const std::string text = supplyNodeText(type);
    // The node dies when this function returns while the widget lives on, so a widget must take
    // what it needs from the layout in its constructor.
    Engine::cXML node(text.c_str(), text.size());
    return std::make_unique<cSupplyWidget>(7, &node);
  }
  // A missing child gives "<missing>" and not an empty text, because an empty number_text is a
  // valid result for a locked supply.
  std::wstring textOf(cSupplyWidget& w, const char* name) {
    auto* text = dynamic_cast<guiText*>(w.getChild(name));
    return text ? text->getText() : L"<missing>";
  }
  std::unique_ptr<cSuppliesControl> m_supplies;
};

TEST_F(SupplyWidgetTest, UnlockedSupplyIsPaidOnceAndCountedOnce) {
  unlockSupply(0);
  auto repair = widget("auto_repair");
  ASSERT_EQ(repair->getSupplyType(), 0);
  // One coin below the price of 100: the balance, the count and the reports must all stay as they
  // were.
  state().setCoins(99);
  repair->buy();
  EXPECT_EQ(state().getCoins(), 99);
  EXPECT_EQ(getSupplyCount(0), 0);
  EXPECT_EQ(count("buy_supply"), 0);

  state().setCoins(100);
  repair->buy();
  EXPECT_EQ(state().getCoins(), 0);
  EXPECT_EQ(getSupplyCount(0), 1);
  ASSERT_EQ(count("buy_supply"), 1);
  EXPECT_EQ(m_reports->reports.back().pairs,
            "supply=auto_repair;mission_count=0;whereis=" + currentEventPlace() + ";");
  // No time passes; the call is there to bring the texts and icons up to date with the purchase.
  repair->update(0.0f);
  EXPECT_EQ(textOf(*repair, "price_text"), L"100");
  EXPECT_EQ(textOf(*repair, "number_text"), L"1");
  EXPECT_TRUE(repair->getChild("supply_icon")->isVisible());
  EXPECT_FALSE(repair->getChild("gray_supply_icon")->isVisible());

  // The restart clears the values in memory, so the zero balance and the count of 1 checked below
  // can come only from the saved profile.
  m_supplies.reset();
  restart();
  m_supplies = std::make_unique<cSuppliesControl>();
  EXPECT_EQ(state().getCoins(), 0);
  EXPECT_EQ(getSupplyCount(0), 1);
}

TEST_F(SupplyWidgetTest, LockedSupplyShowsGreyAndUnlocksFree) {
  auto repair = widget("auto_repair");
  repair->update(0.0f);
  EXPECT_FALSE(repair->getChild("supply_icon")->isVisible());
  EXPECT_TRUE(repair->getChild("gray_supply_icon")->isVisible());
  EXPECT_EQ(textOf(*repair, "number_text"), L"");
  EXPECT_EQ(textOf(*repair, "price_text"), L"-") << "the layout's own text";
  EXPECT_EQ(repair->getCurrentPrice(), 0);

  // With no coins at all, a successful buy() can only be the free unlock. It adds no item to the
  // count and sends no report.
  state().setCoins(0);
  repair->buy();
  EXPECT_TRUE(m_supplies->isSupplyUnlocked(0));
  EXPECT_EQ(getSupplyCount(0), 0);
  EXPECT_EQ(state().getCoins(), 0);
  EXPECT_EQ(count("buy_supply"), 0);
  restart();
  // The stored number holds both facts: -1 is locked, 0 is unlocked with none owned. With -1 as
  // the default, a value that was never saved fails the check.
  EXPECT_EQ(state().getIntValue(getGameStateKeyName(suppliesType2Const(0)), -1), 0) << "saved";
}

TEST_F(SupplyWidgetTest, ChestIsSavedBeforeTheRouletteAndOddWidgetsSellNothing) {
  unlockSupply(6);
  state().setCoins(10);
  auto chest = widget("newby_chest");
  chest->buy();  // no roulette view: nothing more happens
  EXPECT_EQ(getSupplyCount(6), 1);
  EXPECT_EQ(state().getCoins(), 0);
  m_supplies.reset();
  restart();
  m_supplies = std::make_unique<cSuppliesControl>();
  EXPECT_EQ(getSupplyCount(6), 1) << "saved before the roulette";

  unlockSupply(1);
  // 50 coins would cover a purchase, so an unchanged balance below is not just a shortfall.
  state().setCoins(50);
  auto odd = widget("no_such_supply");
  EXPECT_EQ(odd->getSupplyType(), cSupplyWidget::kNoSupply);
  odd->buy();
  odd->update(0.0f);
  EXPECT_EQ(state().getCoins(), 50);
  EXPECT_NE(m_log.find("names no supply"), std::string::npos);
  // The file's "-5" is no price: the resurrection sells at its built-in 35.
  auto resurrection = widget("resurrection");
  EXPECT_EQ(resurrection->getCurrentPrice(), 35);
  resurrection->buy();
  // 50 - 35 = 15. Had the -5 been used as a price, the balance would have risen to 55.
  EXPECT_EQ(state().getCoins(), 15);
  EXPECT_EQ(getSupplyCount(1), 1);
}

// Only the unlocked, visible auto-repair card takes the supplies lesson from
// any earlier stage to stage 2, and it lights up (glowing "buy", green card)
// exactly while the lesson is at stage 2. Clicks (stage 3) are played in the
// running shop (tests/App/shop).
TEST_F(SupplyWidgetTest, AutoRepairCardMovesTheLessonToStageTwoAndLightsUpThere) {
  cTutorialManager* tutorials = state().getTutorialManager();
  ASSERT_NE(tutorials, nullptr);
  tutorials->setTutorialAvailable(cSupplyWidget::kTutorialType, true);
  // The first three rows bring the right card from stages 0, 1 and 2 to stage 2. Each of the last
  // three breaks one condition (locked, hidden, another supply) and must leave the lesson at stage
  // 1.
  struct Row {
    const char* type;
    bool unlocked;
    bool visible;
    int stageBefore;
    int stageAfter;
    bool lit;
  } rows[] = {
      {"auto_repair", true, true, 0, 2, true},   {"auto_repair", true, true, 1, 2, true},
      {"auto_repair", true, true, 2, 2, true},   {"auto_repair", false, true, 1, 1, false},
      {"auto_repair", true, false, 1, 1, false}, {"freeze", true, true, 1, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " unlocked " + std::to_string(row.unlocked) + " visible " +
                 std::to_string(row.visible) + " stage " + std::to_string(row.stageBefore));
    // Built here and not by supplyNodeText(), since the checks need a "buy" button and a
    // "supply_back" image.
    const std::string text = std::string("<suppl type=\"") + row.type +
                             "\"><button tag=\"buy\"/><image tag=\"supply_back\"/></suppl>";
    Engine::cXML node(text.c_str(), text.size());
    cSupplyWidget card(7, &node);
    // Written for every row, because the state outlasts the card and would carry the previous
    // row's lock over.
    state().setIntValue(getGameStateKeyName(suppliesType2Const(unsigned(card.getSupplyType()))),
                        row.unlocked ? 0 : -1);
    card.m_visible = row.visible;
    cTutorial* step = tutorials->startTutorial(cSupplyWidget::kTutorialType);
    ASSERT_NE(step, nullptr);
    step->setStage(row.stageBefore);
    card.update(0.0f);
    EXPECT_EQ(step->getStage(), row.stageAfter);
    auto* buy = dynamic_cast<guiButton*>(card.getChild("buy"));
    ASSERT_NE(buy, nullptr);
    // row.type is a plain char pointer; the std::string makes this compare the words and not the
    // addresses.
    if (row.type == std::string("auto_repair")) {
      EXPECT_EQ(buy->getGlow()->isEnabled(), row.lit);
      EXPECT_EQ(card.getChild("supply_back")->m_color, row.lit ? 0xFF00FF00u : 0xFFFFFFFFu);
    } else {
      EXPECT_FALSE(buy->getGlow()->isEnabled()) << "other cards never light up";
    }
    // Ends the lesson so that the next row starts a new one, and so that none is running after the
    // loop.
    tutorials->removeTutorial(cSupplyWidget::kTutorialType);
  }
  // With no lesson running the card stays dark and starts none.
  const std::string text = supplyNodeText("auto_repair");
  Engine::cXML node(text.c_str(), text.size());
  cSupplyWidget card(8, &node);
  // The fifth row left auto-repair unlocked, so a lock is not what keeps this card from touching
  // the lesson.
  card.update(0.0f);
  EXPECT_EQ(tutorials->findTutorial(cSupplyWidget::kTutorialType), nullptr);
}

TEST_F(SupplyWidgetTest, ColumnFilesEverySupplInItsSliderAndFreezesWhenLocked) {
  const std::string text = "<shop_column type=\"supplies\"><supply_slider icons_scheme=\"2,1\"/>" +
                           supplyNodeText("auto_repair") + supplyNodeText("freeze") +
                           "<supply type=\"freeze\"/></shop_column>";
  Engine::cXML node(text.c_str(), text.size());
  cSuppliesColumnPage page(3, nullptr, "supplies");
  page.load(&node);
  // Three children name a supply, but the last is tagged "supply" and not "suppl", so two widgets
  // are filed, in layout order.
  ASSERT_EQ(page.getSlider()->getItems().size(), 2u);
  EXPECT_EQ(static_cast<cSupplyWidget*>(page.getSlider()->getItems()[1])->getSupplyType(), 4);

  const std::string bare = "<shop_column type=\"supplies\">" + supplyNodeText("freeze") + "</shop_column>";
  Engine::cXML bareNode(bare.c_str(), bare.size());
  cSuppliesColumnPage empty(4, nullptr, "supplies");
  empty.load(&bareNode);
  EXPECT_TRUE(empty.getSlider()->getItems().empty()) << "no slider settings, no page";

  // Set after the page was loaded, so update() has to take the lock from the game state.
  state().setIntValue("page_supplies_locked_state", 1);
  EXPECT_EQ(page.update(0.1f), 0);
  cTutorialManager* tutorials = state().getTutorialManager();
  if (tutorials) {
    // The slider holds an auto-repair card, yet updating the locked page must not bring a lesson
    // into being.
    EXPECT_EQ(tutorials->findTutorial(cSupplyWidget::kTutorialType), nullptr);
  }
}

}  // namespace shoptest
