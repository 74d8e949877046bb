// The supplies column inside the running shop. The shop makes no page for
// it, so each test builds one from the layout's "supplies" column element
// into the open shop's tabs (as the shop builds its other columns) and then
// plays it as a player would: the tab, the ten supply cards on two pages, a
// purchase paid and counted once and kept over a restart, a locked supply
// unlocked free, and the supplies lesson led by the auto-repair card.
#include <filesystem>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Menus/LayoutTags.h"
#include "Progress/Supplies.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTutorialManager.h"
#include "Shop/Roulette/RouletteAccess.h"
#include "Shop/Roulette/cRoulette.h"
#include "Shop/Roulette/cRouletteView.h"
#include "Shop/cSuppliesColumnPage.h"
#include "Shop/cSupplyWidget.h"
#include "ShopFixture.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cSlider.h"

namespace shop_test {
namespace {

enum SupplyCard : int {
  kCardRepair = 0,
  kCardResurrection = 1,
  kCardFreeze = 4,
  kCardRecruitChest = 6,
  kCardEliteChest = 9
};

// The "supplies" column element of the shop's layout, or null.
Engine::iXML* suppliesColumnElement(Engine::iXML* root) {
  Engine::iXML* back = nullptr;
  Engine::iXML* tabs = nullptr;
  if (!root || !root->getChild("shop_back", back) || !back ||
      !back->getChild("tab_control", tabs) || !tabs)
    return nullptr;
  for (int i = 0; i < tabs->getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    std::string name;
    if (!tabs->getChildAt(i, child, &name) || !child || name != "shop_column") continue;
    std::string type;
    Engine::parseStringW(type, child->getAttribute("type"));
    if (type == "supplies") return child;
  }
  return nullptr;
}

class SuppliesColumn : public ShopFixture {
 protected:
  // Builds the column into the open shop, names its widgets after the
  // layout as the shop names its own, and opens it by its tab.
  void openSuppliesColumn() {
    cTabbedControlBase* tabs = view().getTabControl();
    ASSERT_NE(tabs, nullptr);
    XmlHandle root = adoptXml(openLayout(kShopLayout));
    Engine::iXML* element = suppliesColumnElement(root.get());
    ASSERT_NE(element, nullptr) << "the layout holds the supplies column";
    m_page = new cSuppliesColumnPage(view().getNextChildId(), tabs, "supplies");
    m_page->load(element);
    root.reset();
    tabs->addPage(m_page);
    tagUnionChildren(*m_page, kShopLayout, "supplies");
    for (const auto& [id, name] : m_page->getChildNames())
      if (auto* card = dynamic_cast<cSupplyWidget*>(m_page->getChildManager()->getObject(id)))
        tagUnionChildren(*card, kShopLayout, "supplies/" + name);
    guiObject* tab = m_page->getTabManager()->getObject(m_page->getTabId());
    ASSERT_NE(tab, nullptr);
    tab->m_layoutFile = kShopLayout;
    tab->m_layoutElement = "supplies/tab_button";
    clickShopWidget("supplies/tab_button");
    ASSERT_EQ(view().getActiveColumnName(), "supplies");
  }
  cSupplyWidget* card(int type) {
    for (guiObject* item : m_page->getSlider()->getItems())
      if (auto* widget = dynamic_cast<cSupplyWidget*>(item);
          widget && widget->getSupplyType() == type)
        return widget;
    return nullptr;
  }
  std::string shown(const char* supply, const char* child) {
    auto info = m_game->findWidget(kShopLayout, std::string("supplies/") + supply + "/" + child);
    if (!info) return "<missing>";
    return info->visible ? info->text : "<hidden>";
  }
  // A slow horizontal drag along y 400, then time to settle.
  void dragAcross(int fromX, int toX) {
    const int stride = toX < fromX ? -40 : 40;
    m_game->press(fromX, 400);
    for (int x = fromX + stride; stride < 0 ? x >= toX : x <= toX; x += stride) {
      m_game->movePointer(x, 400);
      m_game->step(1);
    }
    m_game->release(toX, 400);
    m_game->step(60);
  }
  // Whether anything differs where the column's page dots sit.
  static bool dotsDiffer(const test::Screenshot& a, const test::Screenshot& b) {
    for (std::uint32_t y = 620; y < 652; ++y)
      for (std::uint32_t x = 480; x < 576; ++x)
        if (a.pixels[y * a.width + x] != b.pixels[y * b.width + x]) return true;
    return false;
  }
  void buy(const char* supply) { clickShopWidget(std::string("supplies/") + supply + "/buy"); }
  cTutorial* lesson() {
    return game().getTutorialManager()->findTutorial(cTutorialManager::kSupplies);
  }

  cSuppliesColumnPage* m_page = nullptr;  // owned by the shop's tabs
};

TEST_F(SuppliesColumn, TenCardsOnTwoPagesLockedOnesGreyAndEmpty) {
  startGame();
  unlockSupply(kCardFreeze);
  openShop();
  const test::Screenshot towersAlone = m_game->screenshot();
  ASSERT_NO_FATAL_FAILURE(openSuppliesColumn());
  m_game->step(2);

  ASSERT_EQ(m_page->getSlider()->getItems().size(), 10u);
  for (int type = 0; type < 10; ++type) {
    SCOPED_TRACE(getSupplyName(type));
    cSupplyWidget* widget = card(type);
    ASSERT_NE(widget, nullptr);
    // Four by two on the first page, the last two chests on the next one.
    const float x = widget->getOrigin().x + widget->getPosition().x;
    EXPECT_EQ(x >= 1024.0f, type >= 8) << x;
  }
  EXPECT_EQ(shown("freeze", "supply_icon"), "");
  EXPECT_EQ(shown("freeze", "gray_supply_icon"), "<hidden>");
  EXPECT_EQ(shown("freeze", "price_text"), "25");
  EXPECT_EQ(shown("freeze", "number_text"), "0");
  EXPECT_EQ(shown("resurrection", "supply_icon"), "<hidden>");
  EXPECT_EQ(shown("resurrection", "gray_supply_icon"), "");
  EXPECT_EQ(shown("resurrection", "number_text"), "");
  EXPECT_EQ(shown("resurrection", "price_text"), "Free") << "the layout's own text";

  // A drag to the left turns to the second page, where the chests are.
  dragAcross(900, 100);
  const float elite = card(kCardEliteChest)->getOrigin().x + card(kCardEliteChest)->getPosition().x;
  EXPECT_GE(elite, 0.0f);
  EXPECT_LT(elite, 1024.0f);
  const float repair = card(kCardRepair)->getOrigin().x + card(kCardRepair)->getPosition().x;
  EXPECT_LT(repair, 0.0f);
  EXPECT_EQ(shown("elite_chest", "gray_supply_icon"), "");

  // Another column shows neither this column's page dots nor turns its
  // pages under a drag.
  clickShopWidget("towers/tab_button");
  m_game->step(2);
  EXPECT_FALSE(dotsDiffer(towersAlone, m_game->screenshot()));
  dragAcross(100, 900);
  EXPECT_FLOAT_EQ(card(kCardEliteChest)->getOrigin().x + card(kCardEliteChest)->getPosition().x,
                  elite);
}

TEST_F(SuppliesColumn, APurchaseIsPaidOnceCountedOnceAndKeptAndALockedSupplyUnlocksFree) {
  startGame();
  unlockSupply(kCardFreeze);
  game().setCoins(100);
  openShop();
  ASSERT_NO_FATAL_FAILURE(openSuppliesColumn());

  buy("freeze");
  m_game->step(20);
  EXPECT_EQ(game().getCoins(), 75) << "paid once";
  EXPECT_EQ(getSupplyCount(kCardFreeze), 1) << "counted once";
  EXPECT_EQ(reportsNamed("buy_supply"), 1);
  EXPECT_EQ(shown("freeze", "number_text"), "1");

  // Locked: the same button unlocks it for nothing, with no sale reported.
  buy("resurrection");
  m_game->step(20);
  EXPECT_TRUE(cSuppliesControl::getInstance()->isSupplyUnlocked(kCardResurrection));
  EXPECT_EQ(getSupplyCount(kCardResurrection), 0);
  EXPECT_EQ(game().getCoins(), 75);
  EXPECT_EQ(reportsNamed("buy_supply"), 1);
  EXPECT_EQ(shown("resurrection", "supply_icon"), "");
  EXPECT_EQ(shown("resurrection", "price_text"), "35");

  // Short of coins: nothing is paid or counted.
  game().setCoins(20);
  buy("resurrection");
  m_game->step(20);
  EXPECT_EQ(game().getCoins(), 20);
  EXPECT_EQ(getSupplyCount(kCardResurrection), 0);

  // Each step was saved: a new run of the game finds the same.
  m_game->stop();
  const std::map<std::string, std::string> profile = m_game->userFiles();
  m_game.reset();
  startGame(profile);
  EXPECT_EQ(game().getCoins(), 20);
  EXPECT_EQ(getSupplyCount(kCardFreeze), 1);
  EXPECT_TRUE(cSuppliesControl::getInstance()->isSupplyUnlocked(kCardResurrection));
  EXPECT_EQ(getSupplyCount(kCardResurrection), 0);
}

TEST_F(SuppliesColumn, ABoughtChestIsCountedAndSavedAndTheRouletteOpensOnIt) {
  startGame();
  unlockSupply(kCardRecruitChest);
  game().setCoins(60);
  new cRouletteView();  // registers itself; the game deletes it at shut-down
  openShop();
  ASSERT_NO_FATAL_FAILURE(openSuppliesColumn());

  buy("newby_chest");
  m_game->step(5);
  EXPECT_EQ(game().getCoins(), 0);
  EXPECT_EQ(getSupplyCount(kCardRecruitChest), 1) << "the roulette spends it only on a spin";
  ASSERT_NE(cRouletteView::getInstance(), nullptr);
  EXPECT_TRUE(cDialogsManager::getInstance()->containsDialog(cRouletteView::getInstance()));
  EXPECT_EQ(cRouletteView::getInstance()->getRoulette()->getChestName(), "newby_chest");

  m_game->stop();
  const std::map<std::string, std::string> profile = m_game->userFiles();
  m_game.reset();
  startGame(profile);
  EXPECT_EQ(getSupplyCount(kCardRecruitChest), 1);
}

TEST_F(SuppliesColumn, TheAutoRepairCardLeadsTheSuppliesLessonToItsEnd) {
  startGame();
  unlockSupply(kCardRepair);  // makes the lesson available
  game().setCoins(100);
  openShop();
  ASSERT_NO_FATAL_FAILURE(openSuppliesColumn());
  m_game->step(2);

  // The column starts the lesson at stage 1, the unlocked auto-repair card
  // moves it on to 2 and lights up: a glowing "buy" on a green card.
  cTutorial* step = lesson();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getStage(), 2);
  auto* repairBuy = dynamic_cast<guiButton*>(card(kCardRepair)->getChild("buy"));
  ASSERT_NE(repairBuy, nullptr);
  EXPECT_TRUE(repairBuy->getGlow()->isEnabled());
  EXPECT_EQ(card(kCardRepair)->getChild("supply_back")->m_color, 0xFF00FF00u);
  const std::filesystem::path out = std::filesystem::path(GAME_BINARY_DIR) / "shop_shots";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(m_game->saveScreenshot(out / "supplies_lesson.png"));
  auto* freezeBuy = dynamic_cast<guiButton*>(card(kCardFreeze)->getChild("buy"));
  EXPECT_FALSE(freezeBuy->getGlow()->isEnabled()) << "only the auto-repair card leads";

  buy("auto_repair");
  m_game->step(5);
  EXPECT_EQ(getSupplyCount(kCardRepair), 1);
  EXPECT_EQ(game().getCoins(), 80);
  EXPECT_EQ(lesson(), nullptr) << "stage 3 ends the lesson";
  EXPECT_TRUE(game().getTutorialManager()->isTutorialShown(cTutorialManager::kSupplies));
  EXPECT_FALSE(repairBuy->getGlow()->isEnabled());
  EXPECT_EQ(card(kCardRepair)->getChild("supply_back")->m_color, 0xFFFFFFFFu);
  ASSERT_TRUE(m_game->saveScreenshot(out / "supplies.png"));
}

}  // namespace
}  // namespace shop_test
