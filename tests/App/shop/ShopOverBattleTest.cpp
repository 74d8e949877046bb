// The shop and the options opened from the battle's menu, in a 1024 x 768
// window and fullscreen on a 16:9 desktop: behind them the battle shows its
// field alone. Its towers bar, top panel and menu answer nothing there, and
// the shop's placed picture cut them at its edges (a wide screen showed the
// bar's price plates peeking out under the Armory's frame). Every frame
// while they are open draws the battle that way and never whole; back in the
// battle it is drawn whole again.
#include <gtest/gtest.h>

#include <memory>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "cBattleScreen.h"

namespace {

struct Counts {
  int whole = 0;
  int fieldOnly = 0;
};

// The real battle screen, counting how the frames draw it.
class CountedBattle : public cBattleScreen {
 public:
  explicit CountedBattle(Counts& counts) : m_counts(counts) {}
  void draw() override {
    ++m_counts.whole;
    cBattleScreen::draw();
  }
  void drawBehindOverlay() override {
    ++m_counts.fieldOnly;
    cBattleScreen::drawBehindOverlay();
  }

 private:
  Counts& m_counts;
};

struct Screen {
  const char* name;
  bool fullscreen;
  int width, height;
};

class BattleBehindOverlay : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    App::GameObjectFactories factories = App::defaultGameObjectFactories();
    factories.battle = [this] { return new CountedBattle(m_counts); };
    options.factories = factories;
    if (GetParam().fullscreen) options.desktop = {GetParam().width, GetParam().height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    if (GetParam().fullscreen) {
      m_game->altEnter();
      m_game->step(3);
    }
    ASSERT_TRUE(m_game->enterBattle(0, 1));
    m_game->step(10);
  }
  bool running(int mode) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, 600);
  }
  // From the battle's menu (Escape on the window) into `button`'s screen;
  // the frames there counted, then closed by `close` of `layout`.
  void openFromMenuAndClose(const char* button, int mode, const char* layout, const char* close) {
    m_game->windowTapKey("Escape");
    m_game->step(3);
    ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", button));
    ASSERT_TRUE(running(mode));
    m_counts = {};
    m_game->step(30);
    EXPECT_EQ(m_counts.whole, 0) << button << ": the battle's bars and panels drawn behind it";
    EXPECT_GE(m_counts.fieldOnly, 30) << button << ": the field not drawn behind it";
    ASSERT_TRUE(m_game->clickWidget(layout, close));
    ASSERT_TRUE(running(App::kBattle));
    m_counts = {};
    m_game->step(10);
    EXPECT_GE(m_counts.whole, 10) << "back in the battle after " << button;
    EXPECT_EQ(m_counts.fieldOnly, 0);
  }

  Counts m_counts;
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(BattleBehindOverlay, ShowsItsFieldAloneBehindTheShopAndTheOptions) {
  openFromMenuAndClose("btnshop", App::kShop, "shop_extended/shop_extended_view.xml", "close");
  // The menu stays open behind the shop; it is closed before the options.
  const auto resume = m_game->findWidget("game/in_game_menu.xml", "btnright");
  if (resume && resume->visible) {
    ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnright"));
  }
  m_game->step(3);
  openFromMenuAndClose("btnoptions", App::kOptions, "options/options.xml", "btnleft");
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleBehindOverlay,
                         ::testing::Values(Screen{"window", false, 1024, 768},
                                           Screen{"16x9", true, 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
