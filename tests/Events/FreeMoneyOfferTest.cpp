// Free-money offers and their actions: taken once through "get", back after
// their cool-down on the wall clock (also across a restart and across the
// point where the millisecond clock passes 2^32), coins saved like stars.
#include <gtest/gtest.h>

#include "Events/CommandNames.h"
#include "Events/cFreeMoneyAction.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Events/cGetFreeMoneyAction.h"
#include "Events/cTellAFriendAction.h"
#include "Events/cWatchPromoAction.h"
#include "EventsFixture.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiText.h"

namespace eventstest {

namespace {

class FreeMoneyOffer : public EventsFixture {
 protected:
  // An offer card with the children the actions drive.
  std::unique_ptr<cConfigurableGuiUnion> card(const std::string& name) {
    Engine::cXML layout(kCard, std::strlen(kCard));
    auto item = std::make_unique<cConfigurableGuiUnion>(1, nullptr, nullptr);
    item->load(&layout);
    item->setCommandHandler(find(name)->createAction());
    return item;
  }
  static constexpr const char* kCard =
      "<card><image tag=\"check_box\"/><button tag=\"get\"/>"
      "<text tag=\"amount\" string=\"\" localized=\"0\"/></card>";
  bool visible(cConfigurableGuiUnion& item, const char* child) {
    return item.getChild(child)->m_visible;
  }
};

TEST_F(FreeMoneyOffer, GetTakesItOnceShowsTheCheckMarkAndComesBackAfterItsCoolDown) {
  start();
  frame();
  auto item = card("daily_stars");
  item->update(0.0f);
  EXPECT_TRUE(visible(*item, "get"));
  EXPECT_FALSE(visible(*item, "check_box"));
  for (int tap = 0; tap < 2; ++tap) {
    item->getCommandHandler()->execute(commands::kGet);
    item->update(0.0f);
  }
  EXPECT_EQ(cGameState::getInstance()->getStars(), 15);
  EXPECT_EQ(m_reports->count("use_get_free"), 1);
  EXPECT_EQ(m_reports->reports.back().pairs, "item_id=daily_stars;whereis=Unknown;");
  EXPECT_FALSE(visible(*item, "get"));
  EXPECT_FALSE(visible(*item, "amount"));
  EXPECT_TRUE(visible(*item, "check_box"));
  frame();
  // 0.5 hours: still taken a second before, offered again at 1800 s.
  clock() += 1799'000;
  frame();
  frame();
  EXPECT_TRUE(find("daily_stars")->isDone());
  clock() += 1'000;
  frame();
  frame();
  EXPECT_FALSE(find("daily_stars")->isDone());
  item->update(0.0f);
  EXPECT_TRUE(visible(*item, "get"));
}

TEST_F(FreeMoneyOffer, TheCoolDownRunsOnWhileTheGameIsClosedAndAcrossTheClocksHighBit) {
  struct Row {
    const char* name;
    std::int64_t takenAt;
  };
  // 2^32 ms lies in early 1970: a clock kept in 32 bits would wrap there.
  const std::vector<Row> rows = {{"now", 1'700'000'000'000},
                                 {"over 2^32 ms", (std::int64_t(1) << 32) - 600'000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    clock() = row.takenAt;
    start();
    frame();
    find("daily_stars")->complete();
    frame();
    stop();
    Engine::cProfile::clearAllValues();
    clock() += 1000'000;  // the game is closed for a while
    start();
    frame();
    frame();
    EXPECT_TRUE(find("daily_stars")->isDone()) << "800 s are left";
    clock() += 799'000;
    frame();
    frame();
    EXPECT_TRUE(find("daily_stars")->isDone());
    clock() += 1'000;
    frame();
    frame();
    EXPECT_FALSE(find("daily_stars")->isDone());
    stop();
    Engine::cProfile::clearAllValues();
    std::filesystem::remove_all(m_root.path() / "xdg");
  }
}

TEST_F(FreeMoneyOffer, WithoutCoolDownItNeverReturnsAndCoinRewardsAreSaved) {
  start();
  frame();
  find("coin_drop")->complete();
  frame();
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 25);
  EXPECT_FALSE(getNotifications()->isIdle()) << "the balloon says how many";
  // Only the events are written: the coins must already be on disk.
  restart();
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 25);
  clock() += 365LL * 24 * 3600 * 1000;
  frame();
  frame();
  EXPECT_TRUE(find("coin_drop")->isDone());
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 25);
}

TEST_F(FreeMoneyOffer, TheAmountShowsTheCurrencyMarkOrStaysAsLoaded) {
  start();
  frame();
  struct Row {
    const char* offer;
    std::wstring shown;
  };
  for (const Row& row : std::vector<Row>{
           {"coin_drop", L"\u00AE 25"}, {"daily_stars", L"\u00A9 15"}, {"slow_offer", L""}}) {
    auto item = card(row.offer);
    EXPECT_EQ(dynamic_cast<guiText*>(item->getChild("amount"))->getText(), row.shown) << row.offer;
  }
}

TEST_F(FreeMoneyOffer, EachOfferGetsAnActionThatCanTakeIt) {
  start();
  frame();
  auto* promo = new cFreeMoneyEventInfo("watchpromo");
  promo->setId(77);
  std::unique_ptr<cCommandHandler> promoAction(promo->createAction());
  auto* watch = dynamic_cast<cWatchPromoAction*>(promoAction.get());
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->getEventId(), 77u);
  delete promo;
  std::unique_ptr<cCommandHandler> plain(find("slow_offer")->createAction());
  EXPECT_NE(dynamic_cast<cGetFreeMoneyAction*>(plain.get()), nullptr);
  // A plain free-money action only moves the tutorial on; it takes nothing.
  cFreeMoneyAction tutorialOnly;
  tutorialOnly.setEventId(find("daily_stars")->getId());
  tutorialOnly.execute(commands::kGet);
  EXPECT_FALSE(find("daily_stars")->isDone());
  // Tell-a-friend ignores "get" once its offer is done.
  cTellAFriendAction tell;
  tell.setEventId(find("coin_drop")->getId());
  find("coin_drop")->complete();
  tell.update(0.0f);
  tell.execute(commands::kGet);
  EXPECT_EQ(m_reports->count("tap_action_in_message_center"), 0);
}

TEST_F(FreeMoneyOffer, BindingFromEitherSideLeavesOneHandlerPerCard) {
  start();
  frame();
  auto item = card("daily_stars");
  auto* second = new cGetFreeMoneyAction();
  second->setOwner(item.get(), false);
  EXPECT_EQ(item->getCommandHandler(), second);
  second->setOwner(item.get(), false);
  EXPECT_EQ(item->getCommandHandler(), second);
  EXPECT_EQ(second->getOwner(), item.get());
}

}  // namespace
}  // namespace eventstest
