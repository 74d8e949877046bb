// A deck slot the stars do not cover: its button still answers, by lighting
// up the shop's stars counter red for some seconds (the balance that falls
// short); nothing is bought, and with no bank in the game nothing follows the
// glow. Clicked through the window, as a player clicks.
#include <algorithm>
#include <string>

#include "Gui/widgets/cGlow.h"
#include "HeroDeckFixture.h"
#include "Shop/cPendingPageSwitch.h"
#include "Widgets/cAnimatedText.h"

namespace shop_test {
namespace {

class StarsShortfall : public HeroDeckFixture {
 protected:
  // A click through the window on the next extra slot for sale.
  void clickNextSlot() {
    const Engine::cVector2 at = deck().getItemCenter(int(deck().getSlotsInUse()));
    m_game->windowClick(int(at.x), int(at.y));
  }
};

// Pixels of the box around the counter that turn red: yellow digits take no
// more red, so a glow that only adds red would change none.
int reddened(const test::Screenshot& before, const test::Screenshot& after,
             const test::WidgetInfo& box) {
  int count = 0;
  for (int y = int(box.y) - 8; y < int(box.y + box.height) + 8; ++y)
    for (int x = int(box.x) - 8; x < int(box.x + box.width) + 8; ++x) {
      if (x < 0 || y < 0 || x >= int(after.width) || y >= int(after.height)) continue;
      const std::size_t i = std::size_t(y) * after.width + std::size_t(x);
      const auto green = [](std::uint32_t p) { return int((p >> 8) & 0xFFu); };
      const auto red = [](std::uint32_t p) { return int((p >> 16) & 0xFFu); };
      count += red(after.pixels[i]) > 160 && green(before.pixels[i]) > 160 &&
               green(after.pixels[i]) < green(before.pixels[i]) - 60;
    }
  return count;
}

class StarsShortfallPerSlot : public StarsShortfall,
                              public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// The first extra slot (50 stars) with none bought, the second (120 stars)
// with the first bought; each with fewer stars than its price.
TEST_P(StarsShortfallPerSlot, ASlotTooDearLightsUpTheStarsCounter) {
  startGame();
  game().setStringValue("hero_towers_additional", GetParam().first);
  game().setStars(GetParam().second);
  openCollections();
  auto* counter = dynamic_cast<cAnimatedText*>(view().getChild("info_stars"));
  ASSERT_NE(counter, nullptr);
  // A generous box about the counter's text point.
  const Engine::cVector2 at = counter->getPosition() + counter->m_origin;
  test::WidgetInfo box;
  box.x = at.x - 160.0f;
  box.y = at.y - 48.0f;
  box.width = 320.0f;
  box.height = 96.0f;
  cAdditionalSlotInHeroDeck* slot = extraButton(0);
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->isEnabled()) << "the next slot is for sale";
  const std::string flags = game().getStringValue("hero_towers_additional", "");
  const test::Screenshot before = m_game->screenshot();

  clickNextSlot();
  EXPECT_TRUE(view().getPendingSwitch().isArmed());
  int most = 0;
  for (int frame = 0; frame < 20; ++frame) {
    m_game->step(1);
    most = std::max(most, reddened(before, m_game->screenshot(), box));
  }
  m_game->saveScreenshot(GAME_BINARY_DIR "/shop_stars_short_" + std::to_string(GetParam().second) +
                         ".png");
  EXPECT_GT(most, 20) << "the stars counter does not show the shortfall";
  EXPECT_EQ(game().getStars(), GetParam().second);
  EXPECT_EQ(std::string(game().getStringValue("hero_towers_additional", "")), flags);

  // The glow (and the words beside it) run out and leave the shop as it was.
  EXPECT_TRUE(m_game->stepUntil([&] { return !view().getPendingSwitch().isArmed(); }, 600));
  m_game->step(2);
  EXPECT_FALSE(view().getPendingSwitch().isArmed());
  EXPECT_FALSE(counter->getGlow()->isEnabled());
  EXPECT_EQ(view().getActiveColumnName(), "collections");
  EXPECT_EQ(reddened(before, m_game->screenshot(), box), 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, StarsShortfallPerSlot,
                         ::testing::Values(std::make_pair("", 10), std::make_pair("1 0 0 0 ", 60)));

// As a player meets it: the first slot bought, the second pressed at once
// with what is left; the new button answers as the first did.
TEST_F(StarsShortfall, TheSlotAfterOneJustBoughtAnswersItsShortfall) {
  startGame();
  game().setStars(100);
  openCollections();
  auto* counter = dynamic_cast<cAnimatedText*>(view().getChild("info_stars"));
  ASSERT_NE(counter, nullptr);
  clickNextSlot();
  m_game->step(30);
  ASSERT_EQ(game().getStars(), 50);
  ASSERT_EQ(std::string(game().getStringValue("hero_towers_additional", "")).rfind("1 0", 0), 0u);
  clickNextSlot();
  m_game->step(1);
  EXPECT_TRUE(view().getPendingSwitch().isArmed());
  EXPECT_TRUE(counter->getGlow()->isEnabled()) << "the stars counter does not show the shortfall";
  EXPECT_EQ(game().getStars(), 50);
}

}  // namespace
}  // namespace shop_test
