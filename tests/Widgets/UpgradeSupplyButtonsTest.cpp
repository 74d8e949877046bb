// The tower panel's upgrade button (icon frames, price back) and supply button
// (owned count from the game state) over real services.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/cProfile.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/text/gfxFont.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Widgets/cSupplyButtonWithCounter.h"
#include "Widgets/cUpgradeButton.h"
#include "WidgetsFixture.h"

namespace {

const char* kPanelFont = "font=\"fonts/main.font\" texture=\"fonts/main.png\" localized=\"0\"";

// The button covers (100, 100) .. (132, 132); the price back, when present,
// (140, 100) .. (156, 116) once placed at the button's position + (40, 0).
std::string panelButtonXml(const std::string& extra) {
  return "<p><upgrade><button>"
         "<out texture=\"gui/button_out.png\" rect=\"0,0,32,32\" position=\"100,100\"/>"
         "<disabled texture=\"gui/lamp.png\" rect=\"0,0,32,32\" position=\"100,100\"/>"
         "</button><price " +
         std::string(kPanelFont) + " position=\"4,4\"/>" + extra + "</upgrade></p>";
}
const char* kPriceBackXml =
    "<price_back><button><out texture=\"gui/panel.png\" rect=\"0,0,16,16\" position=\"40,0\"/>"
    "</button></price_back>";

class UpgradeSupplyButtonsTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override { startGameWidgets(false); }
  void TearDown() override {
    delete cGameState::getInstance();
    Engine::cProfile::clearAllValues();
    WidgetsFixture::TearDown();
  }
  template <class T>
  std::unique_ptr<T> make(const std::string& text, const char* child = "upgrade") {
    m_doc = xml(text);
    auto button = std::make_unique<T>(5, m_doc.get(), child);
    button->updateVisual();
    return button;
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

// The icon shows frame 0 while the button is enabled and 1 while it is not,
// whether the owner or the battle money disables it.
TEST_F(UpgradeSupplyButtonsTest, IconFrameFollowsEnabled) {
  auto button = make<cUpgradeButton>(panelButtonXml(kPriceBackXml));
  EXPECT_FALSE(button->isTrackingAffordability());
  auto iconDoc = xml("<icon texture=\"gui/lamp.png\" rect=\"0,0,16,16\" frames=\"2\"/>");
  gfxAnimation2 icon(iconDoc.get());
  button->setIcon(&icon);

  button->draw();
  EXPECT_EQ(icon.getFrame(), 0);
  button->m_enabled = false;
  button->draw();
  EXPECT_EQ(icon.getFrame(), 1);

  button->m_enabled = true;
  button->setPrice(50);
  button->setTrackAffordability(true);
  auto* state = new cGameState();
  state->setMoney(49);
  button->draw();
  EXPECT_EQ(icon.getFrame(), 1);
  EXPECT_FALSE(button->getPriceBack()->isEnabled()) << "the price back follows the button";
  state->setMoney(50);
  button->draw();
  EXPECT_EQ(icon.getFrame(), 0);
}

// Without a current visual nothing is drawn, the icon not even touched.
TEST_F(UpgradeSupplyButtonsTest, NoVisualDrawsNothing) {
  auto button = make<cUpgradeButton>("<p><upgrade/></p>");
  auto iconDoc = xml("<icon texture=\"gui/lamp.png\" rect=\"0,0,16,16\" frames=\"2\"/>");
  gfxAnimation2 icon(iconDoc.get());
  icon.setFrame(1);
  button->setIcon(&icon);
  button->draw();
  EXPECT_EQ(icon.getFrame(), 1);
}

// The price back is hit-tested with the button: a point on it alone hits.
// Hidden prices leave the price back where it was.
TEST_F(UpgradeSupplyButtonsTest, PriceBackIsHitTested) {
  auto button = make<cUpgradeButton>(panelButtonXml(kPriceBackXml));
  ASSERT_NE(button->getPriceBack(), nullptr);
  EXPECT_EQ(button->getPriceBackOffset(), Engine::cVector2(40.0f, 0.0f));
  const Engine::cVector2 onBack(148.0f, 108.0f), onButton(110.0f, 110.0f), outside(300, 300);
  button->setPriceHidden(true);
  button->draw();
  EXPECT_FALSE(button->hitTest(onBack)) << "a hidden price does not move the back";
  button->setPriceHidden(false);
  button->draw();
  EXPECT_TRUE(button->hitTest(onBack));
  EXPECT_TRUE(button->hitTest(onButton));
  EXPECT_FALSE(button->hitTest(outside));
  EXPECT_EQ(button->update(0.016f), 5);
}

// A layout without "price_back" still gets a price back, with no visuals, at
// offset (0, 0); a missing child gets none, and only the button is tested.
TEST_F(UpgradeSupplyButtonsTest, PriceBackMissing) {
  auto button = make<cUpgradeButton>(panelButtonXml(""));
  ASSERT_NE(button->getPriceBack(), nullptr);
  EXPECT_EQ(button->getPriceBackOffset(), Engine::cVector2(0.0f, 0.0f));
  EXPECT_EQ(button->getPriceBack()->getCurrentVisual(), nullptr);
  button->draw();
  EXPECT_TRUE(button->hitTest(Engine::cVector2(110.0f, 110.0f)));

  auto bare = make<cUpgradeButton>(panelButtonXml(kPriceBackXml), "none");
  EXPECT_EQ(bare->getPriceBack(), nullptr);
  EXPECT_FALSE(bare->hitTest(Engine::cVector2(110.0f, 110.0f)));
  bare->update(0.016f);
  bare->draw();
}

// The counter shows the game state's count for the supply keys 28 .. 33 (0
// when none is stored) and ignores every other key.
TEST_F(UpgradeSupplyButtonsTest, CounterShowsSupplyCount) {
  auto button = make<cSupplyButtonWithCounter>(
      panelButtonXml("<counter " + std::string(kPanelFont) + " position=\"20,20\"/>"));
  ASSERT_NE(button->getCounterText(), nullptr);
  button->updateCounter(29);
  EXPECT_EQ(button->getCounterText()->getText(), L"") << "no game state: unchanged";

  auto* state = new cGameState();
  for (unsigned key = 27; key <= 34; ++key) state->setIntValue(getGameStateKeyName(key), 70 + key);
  struct Row {
    int key;
    const wchar_t* shown;
  };
  const Row rows[] = {{28, L"98"}, {27, L"98"}, {33, L"103"}, {34, L"103"}, {29, L"99"}};
  for (const Row& row : rows) {
    button->updateCounter(row.key);
    EXPECT_EQ(button->getCounterText()->getText(), row.shown) << row.key;
  }

  Engine::cProfile::clearAllValues();
  button->updateCounter(29);
  EXPECT_EQ(button->getCounterText()->getText(), L"0");
  button->draw();
}

// A counter with "format" puts the count into that text's translation by
// substitution alone: any other placeholder stays as written.
TEST_F(UpgradeSupplyButtonsTest, CounterFormatTakesTheCountOnly) {
  new cGameState();
  cGameState::getInstance()->setIntValue(getGameStateKeyName(29), 2);
  struct Row {
    const char* format;
    const wchar_t* shown;
  };
  const Row rows[] = {{"hud.supply_left", L"2 left"},  // translated
                      {"%s of %d%%", L"%s of 2%"},     // no such key: as written
                      {"", L"2"}};                     // plain decimal
  for (const Row& row : rows) {
    auto button = make<cSupplyButtonWithCounter>(
        panelButtonXml("<counter " + std::string(kPanelFont) + " format=\"" + row.format + "\"/>"));
    button->updateCounter(29);
    EXPECT_EQ(button->getCounterText()->getText(), row.shown) << row.format;
  }
}

// A spent supply button shows its disabled picture and greys its tag
// whatever the pointer does, yet a press and release still reach its
// owner, who says why nothing happens; unspent, it looks as before.
TEST_F(UpgradeSupplyButtonsTest, SpentButtonLooksDisabledAndStillTakesAPress) {
  auto button = make<cSupplyButtonWithCounter>(panelButtonXml(kPriceBackXml));
  ASSERT_EQ(button->getCurrentVisual(), button->getOutVisual());
  button->setSpent(true);
  EXPECT_EQ(button->getCurrentVisual(), button->getDisabledVisual());
  button->setHovered(true);
  button->setPressed(true);
  EXPECT_EQ(button->getCurrentVisual(), button->getDisabledVisual()) << "pressed";
  EXPECT_TRUE(button->setPressed(false)) << "the release did not count";
  EXPECT_TRUE(button->isEnabled());
  button->draw();
  ASSERT_NE(button->getPriceTag(), nullptr);
  EXPECT_FALSE(button->getPriceTag()->isEnabled()) << "the tag looks unspent";
  EXPECT_TRUE(button->isEnabled()) << "drawing left the button disabled";

  button->setSpent(false);
  button->setHovered(false);
  EXPECT_EQ(button->getCurrentVisual(), button->getOutVisual());
  button->draw();
  EXPECT_TRUE(button->getPriceTag()->isEnabled());
}

// A supply button without "counter" has none and still draws as a price button.
TEST_F(UpgradeSupplyButtonsTest, SupplyWithoutCounter) {
  auto button = make<cSupplyButtonWithCounter>(panelButtonXml(""));
  EXPECT_EQ(button->getCounterText(), nullptr);
  new cGameState();
  button->updateCounter(30);
  button->draw();
}

}  // namespace
