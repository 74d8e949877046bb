// The shop through the whole game: the real splash, mission selection and
// shop, a stand-in main menu (it answers "play" when asked), and no battle.
// Helpers reach the shop's widgets the way a player sees them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "Engine/cVector2.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/panels/cTabbedControlBase.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cSelectionManager.h"
#include "Menus/selection/cWorldIcon.h"
#include "Menus/selection/cWorldSelector.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Shop/cPageTower.h"
#include "Shop/cPageTowerSub.h"
#include "Shop/cPageTowers.h"
#include "Shop/cShopExtendedView.h"
#include "Shop/cTowerLevelButton.h"
#include "Shop/cTowerStars.h"
#include "Widgets/cPriceButton.h"
#include "cSelectionScreen.h"

namespace shop_test {

constexpr const char* kSelectionLayout = "missionselector/selectionmanager.xml";
constexpr const char* kShopLayout = "shop_extended/shop_extended_view.xml";

// A main menu that answers the codes queued for it, one per update.
class QueuedMenu : public cModeScreen {
 public:
  explicit QueuedMenu(std::deque<int>& codes) : m_codes(codes) {}
  int update(float) override {
    if (m_codes.empty()) return 0;
    const int code = m_codes.front();
    m_codes.pop_front();
    return code;
  }
  void draw() override {}

 private:
  std::deque<int>& m_codes;
};

class ShopFixture : public ::testing::Test {
 protected:
  // Up to the main menu with a profile of the player's own.
  void startGame(std::map<std::string, std::string> userFiles = {},
                 std::map<std::string, std::string> dataFiles = {}) {
    test::GameDriver::Options options;
    App::GameObjectFactories factories = App::defaultGameObjectFactories();
    factories.mainMenu = [this] { return new QueuedMenu(m_menuCodes); };
    options.factories = factories;
    options.userFiles = std::move(userFiles);
    options.dataFiles = std::move(dataFiles);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
  }
  // Up to the main menu with a profile of the player's own, in the default
  // window or fullscreen (Alt+Enter) on a desktop of width x height.
  void startOnScreen(bool fullscreen, int width, int height) {
    m_game.reset();
    test::GameDriver::Options options;
    App::GameObjectFactories factories = App::defaultGameObjectFactories();
    factories.mainMenu = [this] { return new QueuedMenu(m_menuCodes); };
    options.factories = factories;
    if (fullscreen) options.desktop = {width, height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    if (fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
  }
  // The shop over the first world's mission list, by clicks on the window.
  void openShopByWindow() {
    m_menuCodes.push_back(cModeScreen::kMenuPlay);
    ASSERT_TRUE(runningWithin(App::kMissionSelection, 300));
    m_game->step(2);
    cWorldSelector* worlds =
        static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))
            ->getManager()
            ->getWorldSelector();
    const Engine::cVector2 icon = *worlds->getIcons()[0]->getIcon()->getPosition();
    const auto [x, y] = m_game->windowPointOf(icon.x, icon.y);
    m_game->windowPress(x, y);
    m_game->step(2);
    m_game->windowRelease(x, y);
    m_game->step(2);
    ASSERT_TRUE(windowClickWidget(kSelectionLayout, "btnshop"));
    ASSERT_TRUE(runningWithin(App::kShop, 300));
    m_game->step(2);
  }
  // The mission list of the current world, then the shop over it.
  void openShop() {
    m_menuCodes.push_back(cModeScreen::kMenuPlay);
    ASSERT_TRUE(runningWithin(App::kMissionSelection, 300));
    m_game->step(2);
    chooseFirstWorld();
    ASSERT_TRUE(m_game->clickWidget(kSelectionLayout, "btnshop"))
        << "the selection opens on its mission list";
    ASSERT_TRUE(runningWithin(App::kShop, 300));
    m_game->step(2);
  }
  // A tap on the first world's icon opens its missions.
  void chooseFirstWorld() {
    cWorldSelector* worlds =
        static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))
            ->getManager()
            ->getWorldSelector();
    ASSERT_NE(worlds, nullptr);
    ASSERT_FALSE(worlds->getIcons().empty());
    const Engine::cVector2 at = *worlds->getIcons()[0]->getIcon()->getPosition();
    m_game->press(int(at.x), int(at.y));
    m_game->step(2);
    m_game->release(int(at.x), int(at.y));
    m_game->step(2);
  }
  bool runningWithin(int mode, int frames) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, frames);
  }
  cGameState& game() { return *cGameState::getInstance(); }
  cShopExtendedView& view() { return *cShopExtendedView::getInstance(); }
  cPageTowers* towersColumn() {
    cTabbedControlBase* tabs = view().getTabControl();
    if (!tabs) return nullptr;
    for (cTabbedControlPageBase* page : tabs->getPages())
      if (page->getName() == "towers") return dynamic_cast<cPageTowers*>(page);
    return nullptr;
  }
  cPageTower& towerPage() { return *towersColumn()->getTowerPage(); }
  cPageTowerSub& subPage(int type) { return *towerPage().getSubPages()[std::size_t(type)]; }
  // A press and release on a widget's picture.
  void clickAt(const Engine::cVector2& at) {
    m_game->click(int(at.x), int(at.y));
    m_game->step(2);
  }
  Engine::cVector2 middleOf(guiButton& button) {
    gfxSprite* visual = button.getCurrentVisual();
    cRect bounds;
    visual->getBounds(*visual->getPosition() + button.m_origin, &bounds);
    return Engine::cVector2(float(bounds.left + bounds.right) / 2,
                            float(bounds.top + bounds.bottom) / 2);
  }
  void clickLevel(int type, int index) { clickAt(middleOf(*subPage(type).getButton(index))); }
  void clickBuy() { clickAt(middleOf(*towerPage().getBuyButton())); }
  // A click through the game window where the player sees the point.
  void windowClickAt(const Engine::cVector2& at) { m_game->windowClickInPicture(at.x, at.y); }
  // A click through the window on the middle of a shown widget, then two
  // frames; false, and no click, without it.
  bool windowClickWidget(const std::string& layout, const std::string& element) {
    if (!m_game->windowClickWidget(layout, element)) return false;
    m_game->step(2);
    return true;
  }
  void clickShopWidget(const std::string& element) {
    ASSERT_TRUE(m_game->clickWidget(kShopLayout, element)) << element;
    m_game->step(2);
  }
  int levelValue(int world, int type, int index) {
    return game().getIntValue(formatGameStateKey3(1, getWorldNumber(world), type, index), -1);
  }
  int reportsNamed(const std::string& name) const {
    int count = 0;
    for (const auto& report : m_game->reportedEvents()) count += report.name == name;
    return count;
  }
  const test::ReportedEvent* lastReport(const std::string& name) const {
    const test::ReportedEvent* last = nullptr;
    for (const auto& report : m_game->reportedEvents())
      if (report.name == name) last = &report;
    return last;
  }

  std::deque<int> m_menuCodes;
  std::unique_ptr<test::GameDriver> m_game;
};

}  // namespace shop_test
