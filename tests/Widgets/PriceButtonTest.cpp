// The price button over real services: its text, affordability tracking
// against the game state's battle money, and the point hints attach to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/cGameState.h"
#include "Widgets/cPriceButton.h"
#include "WidgetsFixture.h"

namespace {

// Out and disabled visuals 16 x 16 at (100, 100); a price text 10 px right.
std::string priceButtonXml(const std::string& priceAttrs, bool withPrice = true) {
  std::string price;
  if (withPrice) {
    price =
        "<price font=\"fonts/main.font\" texture=\"fonts/main.png\" localized=\"0\" "
        "position=\"10,0\" " +
        priceAttrs + "/>";
  }
  return "<p><buy><button>"
         "<out texture=\"gui/button_out.png\" rect=\"0,0,16,16\" position=\"100,100\"/>"
         "<disabled texture=\"gui/lamp.png\" rect=\"0,0,16,16\" position=\"100,100\"/>"
         "</button>" +
         price + "</buy></p>";
}

class PriceButtonTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override { startGameWidgets(false); }
  void TearDown() override {
    delete cGameState::getInstance();
    WidgetsFixture::TearDown();
  }
  std::unique_ptr<cPriceButton> make(const std::string& text, const char* child = "buy") {
    m_doc = xml(text);
    return std::make_unique<cPriceButton>(7, m_doc.get(), child);
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

// The text is before-text, the stored price in plain decimal, after-text; a
// negative price is kept (and shown) as 0.
TEST_F(PriceButtonTest, TextIsBeforeNumberAfter) {
  struct Row {
    const char* attrs;
    int price;
    int stored;
    const wchar_t* shown;
  };
  const Row rows[] = {
      {"string_before=\"$ \" string_after=\" gold\"", 1250, 1250, L"$ 1250 gold"},
      {"string_before=\"$\"", -5, 0, L"$0"},
      {"string_after=\"%d%s\"", 3, 3, L"3%d%s"},  // taken literally, never formatted
      {"", 0, 0, L"0"},
  };
  for (const Row& row : rows) {
    auto button = make(priceButtonXml(row.attrs));
    button->setPrice(row.price);
    EXPECT_EQ(button->getPrice(), row.stored) << row.attrs;
    ASSERT_NE(button->getPriceText(), nullptr);
    EXPECT_EQ(button->getPriceText()->getText(), row.shown) << row.attrs;
  }
}

// Money equal to the price enables the button; one less shows the disabled
// visual from the next draw on; switching tracking off keeps the last state.
TEST_F(PriceButtonTest, TrackingFollowsBattleMoney) {
  auto button = make(priceButtonXml(""));
  button->setPrice(100);
  button->setTrackAffordability(true);
  auto* state = new cGameState();
  state->setMoney(100);
  button->draw();
  EXPECT_TRUE(button->isEnabled());
  ASSERT_NE(button->getOutVisual(), nullptr);
  EXPECT_EQ(button->getCurrentVisual(), button->getOutVisual());

  state->setMoney(99);
  EXPECT_TRUE(button->isEnabled()) << "changes only at a draw";
  button->draw();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->getCurrentVisual(), button->getDisabledVisual());

  button->setTrackAffordability(false);
  state->setMoney(1000);
  button->draw();
  EXPECT_FALSE(button->isEnabled());
}

// Without a game state, tracking leaves the flag and visual alone.
TEST_F(PriceButtonTest, TrackingWithoutGameStateChangesNothing) {
  auto button = make(priceButtonXml(""));
  button->setPrice(100);
  button->setTrackAffordability(true);
  button->draw();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->getCurrentVisual(), button->getOutVisual());
}

// A layout without "price" keeps the price but draws none; a missing child
// gives neither text nor glow, and everything still answers.
TEST_F(PriceButtonTest, MissingPriceOrChild) {
  auto plain = make(priceButtonXml("", false));
  plain->setPrice(40);
  EXPECT_EQ(plain->getPrice(), 40);
  EXPECT_EQ(plain->getPriceText(), nullptr);
  EXPECT_NE(plain->getPriceGlow(), nullptr);
  plain->draw();

  auto bare = make(priceButtonXml(""), "nothing");
  EXPECT_EQ(bare->getPriceText(), nullptr);
  EXPECT_EQ(bare->getPriceGlow(), nullptr);
  bare->setPrice(5);
  bare->setGlowEnabled(true);
  bare->setTrackAffordability(true);
  bare->update(0.1f);
  bare->draw();
  EXPECT_EQ(bare->getPrice(), 5);
  Engine::cVector2 point(-1.0f, -2.0f);
  bare->getPricePoint(&point);
  EXPECT_EQ(point, Engine::cVector2(-1.0f, -2.0f));
}

// The glow pulses only once switched on, restarting at phase 0.
TEST_F(PriceButtonTest, GlowPulsesWhenOn) {
  auto button = make(priceButtonXml(""));
  button->update(0.5f);
  EXPECT_EQ(button->getPriceGlow()->getPhase(), 0.0f);
  button->setGlowEnabled(true);
  button->update(0.5f);
  EXPECT_GT(button->getPriceGlow()->getPhase(), 0.0f);
  button->setGlowEnabled(false);
  button->setGlowEnabled(true);
  EXPECT_EQ(button->getPriceGlow()->getPhase(), 0.0f);
}

// A "price_back" tag is drawn under the price, placed from the visual's
// position and shown disabled while the button is; without one there is no
// tag.
TEST_F(PriceButtonTest, PriceTagFollowsTheButton) {
  std::string text = priceButtonXml("");
  const std::string tag =
      "<price_back><button>"
      "<out texture=\"gui/button_out.png\" rect=\"0,0,32,12\" position=\"-8,18\"/>"
      "<disabled texture=\"gui/lamp.png\" rect=\"0,0,32,12\" position=\"-8,18\"/>"
      "</button></price_back>";
  text.replace(text.find("</buy>"), 0, tag);
  auto button = make(text);
  ASSERT_NE(button->getPriceTag(), nullptr);
  button->setPrice(100);
  button->setTrackAffordability(true);
  auto* state = new cGameState();
  for (const int money : {100, 99}) {
    state->setMoney(money);
    button->draw();
    guiButton* drawnTag = button->getPriceTag();
    EXPECT_EQ(drawnTag->getPosition(), Engine::cVector2(92.0f, 118.0f)) << money;
    EXPECT_EQ(drawnTag->getCurrentVisual(),
              money >= 100 ? drawnTag->getOutVisual() : drawnTag->getDisabledVisual())
        << money;
  }
  EXPECT_EQ(make(priceButtonXml(""))->getPriceTag(), nullptr);
}

// The price point is the middle of the visual's top edge, moved with the
// button's origin.
TEST_F(PriceButtonTest, PricePointIsTopMiddleOfVisual) {
  auto button = make(priceButtonXml(""));
  button->setOrigin(Engine::cVector2(5.0f, 7.0f));
  button->updateVisual();
  Engine::cVector2 point;
  button->getPricePoint(&point);
  EXPECT_EQ(point, Engine::cVector2(100.0f + 8.0f + 5.0f, 100.0f + 7.0f));
}

}  // namespace
