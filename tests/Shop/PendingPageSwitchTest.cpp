// The short-of-currency hint: the counter glows red until the time runs out,
// then the bank (when there is one) shows the page once; cancel and restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/cXML.h"
#include "Gui/widgets/cGlow.h"
#include "Shop/ShopBankLink.h"
#include "Shop/cPendingPageSwitch.h"
#include "Widgets/cAnimatedText.h"

namespace {

// Drives cPendingPageSwitch by hand: start() arms it with a time, a page and a counter, tick()
// feeds it seconds, and the tests watch its result, the counter's glow and the pages asked for.
// tick() returns true while the wait runs, and false when idle or on the tick that ends it. The
// bank is a callback that records page names, so a test without withBank() runs with no bank at
// all.
class PendingPageSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text = R"(<counter speed="1"/>)";
    m_layout = std::make_unique<Engine::cXML>(text.c_str(), text.size());
    m_stars = std::make_unique<cAnimatedText>(1, m_layout.get());
    m_coins = std::make_unique<cAnimatedText>(2, m_layout.get());
  }
  // The bank link outlives a single test and its callback captures this fixture, so an empty link
  // is put back before the fixture is destroyed.
  void TearDown() override { setShopBankLink(ShopBankLink()); }
  void withBank() {
    ShopBankLink bank;
    bank.showPage = [this](const std::string& page) { m_pages.push_back(page); };
    setShopBankLink(bank);
  }
  bool glows(cAnimatedText& counter) { return counter.getGlow()->isEnabled(); }

  // Declared before the counters built from it, so it is destroyed after them.
  std::unique_ptr<Engine::cXML> m_layout;
  std::unique_ptr<cAnimatedText> m_stars;
  std::unique_ptr<cAnimatedText> m_coins;
  std::vector<std::string> m_pages;
};

TEST_F(PendingPageSwitchTest, GlowsRedUntilTheTimeIsUpThenAsksTheBankOnce) {
  withBank();
  cPendingPageSwitch pending;
  EXPECT_FALSE(pending.tick(1.0f)) << "idle after construction";
  pending.start(0.7f, "conversion_page", m_stars.get());
  // Six ticks of 0.1 add up to 0.6, still short of 0.7, so the glow must hold through the whole
  // loop.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(pending.tick(0.1f)) << i;
    EXPECT_TRUE(glows(*m_stars));
    EXPECT_FLOAT_EQ(m_stars->getGlow()->m_r, 1.0f);
    EXPECT_FLOAT_EQ(m_stars->getGlow()->m_g, 0.0f);
    EXPECT_FLOAT_EQ(m_stars->getGlow()->m_b, 0.0f);
  }
  EXPECT_TRUE(m_pages.empty());
  // 0.7 s reached (within float rounding) on this tick.
  EXPECT_FALSE(pending.tick(0.11f));
  EXPECT_EQ(m_pages, std::vector<std::string>{"conversion_page"});
  EXPECT_FALSE(glows(*m_stars));
  EXPECT_FALSE(pending.isArmed());
  EXPECT_FALSE(pending.tick(1.0f));
  EXPECT_EQ(m_pages.size(), 1u) << "the page is asked for once";
}

TEST_F(PendingPageSwitchTest, WithoutABankOnlyTheGlowRuns) {
  cPendingPageSwitch pending;
  pending.start(0.7f, "conversion_page", m_stars.get());
  EXPECT_TRUE(pending.tick(0.5f));
  EXPECT_TRUE(glows(*m_stars));
  // 0.5 + 0.5 passes 0.7: the wait ends in the same way with no bank to call.
  EXPECT_FALSE(pending.tick(0.5f));
  EXPECT_FALSE(glows(*m_stars));
  EXPECT_FALSE(pending.isArmed());
}

TEST_F(PendingPageSwitchTest, CancelStopsTheGlowAndTheRequestAndIsHarmlessWhenIdle) {
  withBank();
  cPendingPageSwitch pending;
  pending.cancel();
  EXPECT_FALSE(pending.isArmed());
  pending.start(0.7f, "buy_page", m_coins.get());
  pending.tick(0.1f);
  pending.cancel();
  EXPECT_FALSE(glows(*m_coins));
  // One second would have outlasted the 0.7 wait, so the empty page list shows that the request
  // itself is gone.
  EXPECT_FALSE(pending.tick(1.0f));
  EXPECT_TRUE(m_pages.empty());
  EXPECT_EQ(pending.getPage(), "buy_page") << "the name stays until the next start";
}

TEST_F(PendingPageSwitchTest, ASecondStartReplacesPageCounterAndTime) {
  withBank();
  cPendingPageSwitch pending;
  pending.start(0.7f, "buy_page", m_coins.get());
  pending.tick(0.5f);
  pending.start(0.7f, "conversion_page", m_stars.get());
  // Had the first 0.5 been kept, this tick would reach 1.0 and end the wait.
  EXPECT_TRUE(pending.tick(0.5f)) << "the time starts again";
  EXPECT_TRUE(glows(*m_stars));
  EXPECT_FALSE(pending.tick(0.3f));
  EXPECT_EQ(m_pages, std::vector<std::string>{"conversion_page"});
}

TEST_F(PendingPageSwitchTest, ANewStartTakesOverCounterPageAndTime) {
  withBank();
  cPendingPageSwitch pending;
  pending.start(0.7f, "conversion_page", m_stars.get());
  pending.tick(0.1f);
  pending.start(0.3f, "buy_page", m_coins.get());
  EXPECT_FALSE(glows(*m_stars)) << "the replaced counter still glows";
  EXPECT_TRUE(pending.tick(0.1f));
  EXPECT_TRUE(glows(*m_coins));
  // 0.1 + 0.25 passes the new limit of 0.3 but not the old 0.7, so ending here proves that the
  // time was replaced too.
  EXPECT_FALSE(pending.tick(0.25f));
  EXPECT_EQ(m_pages, std::vector<std::string>{"buy_page"});
}

}  // namespace
