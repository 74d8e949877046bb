// The pending page switch: the counter glows while the time runs, and the
// end of the time turns the glow off, with no page asked for while no bank
// exists; a new start replaces the running one; cancel ends it at once.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/cXML.h"
#include "Gui/widgets/cGlow.h"
#include "Shop/Bank/cPendingPageSwitch.h"
#include "Widgets/AppHelpers.h"
#include "Widgets/cAnimatedText.h"

namespace shoptest {

struct SwitchCounters {
  SwitchCounters() {
    const std::string text = "<t><a speed=\"1\"/><b speed=\"1\"/></t>";
    doc = std::make_unique<Engine::cXML>(text.data(), text.size());
    first = std::make_unique<cAnimatedText>(1, doc.get(), "a");
    second = std::make_unique<cAnimatedText>(2, doc.get(), "b");
  }
  static bool glowing(cAnimatedText& text) { return text.getGlow()->isEnabled(); }
  std::unique_ptr<Engine::cXML> doc;
  std::unique_ptr<cAnimatedText> first, second;
};

TEST(PendingPageSwitch, GlowsForItsTimeThenEndsWithoutABank) {
  ASSERT_EQ(getBankDialog(), nullptr);
  SwitchCounters counters;
  cPendingPageSwitch pending;
  EXPECT_FALSE(pending.tick(0.1f));
  pending.cancel();  // idle: nothing happens

  pending.start(0.7f, "conversion_page", counters.first.get());
  int glowingTicks = 0;
  while (pending.tick(0.1f)) {
    ++glowingTicks;
    EXPECT_TRUE(SwitchCounters::glowing(*counters.first));
  }
  EXPECT_EQ(glowingTicks, 6);  // the seventh tick reaches 0.7 s
  EXPECT_FALSE(SwitchCounters::glowing(*counters.first));
  EXPECT_FALSE(pending.isRunning());

  // A second start replaces the first one's counter, page and time.
  pending.start(0.7f, "conversion_page", counters.first.get());
  pending.tick(0.1f);
  pending.start(0.3f, "buy_page", counters.second.get());
  EXPECT_FALSE(SwitchCounters::glowing(*counters.first));
  EXPECT_TRUE(pending.tick(0.1f));
  EXPECT_TRUE(SwitchCounters::glowing(*counters.second));
  EXPECT_EQ(pending.getPage(), "buy_page");
  pending.cancel();
  EXPECT_FALSE(SwitchCounters::glowing(*counters.second));
  EXPECT_FALSE(pending.tick(1.0f));
}

}  // namespace shoptest
