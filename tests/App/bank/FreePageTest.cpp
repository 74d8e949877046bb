// The bank's free page follows the event registry: which offers get an item,
// the order of the items, "no_free" when the last one has gone, and a layout
// on the frame after a change.
#include <gtest/gtest.h>

#include <fstream>

#include "BankGame.h"
#include "Engine/iAchievementsSystem.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Shop/Bank/cFreePage.h"
#include "TestSupport.h"

namespace bankgame {

// The bundled free offers plus "tapjoy" (which the registry may refuse) and one
// that grants nothing, both
// configured and both offered to every profile.
std::map<std::string, std::string> freePageData() {
  // Both files are edited as text: replacing zero characters at the closing tag inserts in front
  // of it. The tag must be present, since replace throws std::out_of_range when find returns npos.
  std::string offers = test::readFile(std::string(GAME_SOURCE_DIR) + "/data/bank/free_page.xml");
  const std::string extra =
      "<tapjoy reward_type=\"stars\" amount=\"5\" coldown=\"0\" size=\"320,96\"/>"
      "<empty_offer reward_type=\"nothing\" amount=\"5\" coldown=\"0\" size=\"320,96\"/>";
  offers.replace(offers.find("</free_actions>"), 0, extra);
  std::string defaults = test::readFile(std::string(GAME_SOURCE_DIR) + "/data/game/default_events.xml");
  defaults.replace(defaults.find("</free_money>"), 0,
                   "<offer name=\"tapjoy\"/><offer name=\"empty_offer\"/>");
  return {{"bank/free_page.xml", offers}, {"game/default_events.xml", defaults}};
}

// Names follow the slider's order, which is what the order test compares. An item without an event
// is skipped.
std::vector<std::string> itemNames(cFreePage& page) {
  std::vector<std::string> names;
  for (guiObject* item : page.getSlider()->getItems())
    if (cEventInfo* event = page.findItemEvent(item)) names.push_back(event->getUniqueName());
  return names;
}

TEST(BankFreePageItems, OffersWithARewardGetItemsInTheirOrderThenAdvancedAchievementsFirst) {
  BankGame play(freePageData());
  cBankDialog& bank = play.makeBank();
  cFreePage& page = *bank.getFreePage();
  // The registry did accept this offer, so its absence from the page below is the page's own
  // choice. No such check is made for "tapjoy", which may be refused earlier.
  ASSERT_NE(getEventManager()->findEvent("empty_offer"), nullptr);

  // Progress is reported as 40 first and 80 second, yet 80 is expected ahead of 40, so the order
  // of reporting can't produce the expected result by accident.
  Engine::iAchievementsSystem::getInstance()->reportProgress("GreatHeroOfOperationCrusader", 40);
  Engine::iAchievementsSystem::getInstance()->reportProgress("GreatHeroOfOperationOverlord", 80);
  for (const char* name : {"GreatHeroOfOperationCrusader", "GreatHeroOfOperationOverlord"})
    getEventManager()->postEvent(getEventManager()->findEvent(name), 1);
  bank.showPage("free_page");
  play.game->step(3);
  const std::vector<std::string> names = itemNames(page);
  // Stops the test before begin() + 5 could run past the end. Further items may follow the five
  // that are compared.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"daily_ration", "supply_drop", "welcome_aboard",
                                      "GreatHeroOfOperationOverlord",
                                      "GreatHeroOfOperationCrusader"}));
  // Searches the whole list, not just the first five names.
  EXPECT_EQ(std::count(names.begin(), names.end(), "tapjoy"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "empty_offer"), 0);
}

TEST(BankFreePageItems, LastItemGoneShowsNoFreeAndANewOneIsLaidOutOnTheNextFrame) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  cFreePage& page = *bank.getFreePage();
  bank.showPage("free_page");
  play.game->step(2);
  auto* none = page.getChild("no_free");
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->isVisible());

  // Empties the registry, not the page; the items must disappear because the page follows the
  // events during the next frames.
  getEventManager()->removeAll(false);
  play.game->step(2);
  EXPECT_TRUE(page.getSlider()->getItems().empty());
  EXPECT_TRUE(none->isVisible());

  auto* offer = new cFreeMoneyEventInfo("supply_drop");
  getEventManager()->postEvent(offer, 0);
  // Delivers the change without running a frame. That exposes the state in between: the item
  // exists and "no_free" is hidden, but the layout is still due. A step here would already have
  // done the layout.
  getEventManager()->dispatchChanges(false);
  ASSERT_EQ(page.getSlider()->getItems().size(), 1u);
  EXPECT_FALSE(none->isVisible());
  EXPECT_TRUE(page.needsLayout());
  play.game->step(1);
  EXPECT_FALSE(page.needsLayout());
  // Laid out in the first cell.
  const auto get = play.game->findWidget("bank/free_page.xml", "supply_drop/get");
  ASSERT_TRUE(get.has_value());
  // On a screen 1024 wide, x below 512 means the left half.
  EXPECT_LT(get->x, 512.0f);
  EXPECT_LT(get->y, 320.0f);
}

}  // namespace bankgame
