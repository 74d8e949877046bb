// The deck row over a real profile and a layout of its own: the flag list
// written on the first load, and the share of usable slots reported as the
// counts that the layout's numbers give, whatever they are.
#include "Engine/cXML.h"
#include "Gui/widgets/guiText.h"
#include "Shop/cAdditionalSlotInHeroDeck.h"
#include "Shop/cHeroDeck.h"
#include "ShopFixture.h"

namespace shoptest {

std::string deckRowLayout(unsigned total, unsigned inUse) {
  return "<hero_deck><worlds><world world_number=\"0\">"
         "<slots_settings slots_total=\"" +
         std::to_string(total) + "\" slots_in_use=\"" + std::to_string(inUse) +
         "\"/><list extents=\"600,100\" item_offset=\"90\"/>"
         "<tower_icon_proto slot_size=\"80,80\"/>"
         "<slots><a/><b/><c/><d/></slots>"
         "<additional_slot><slot/><slots_settings><additional_slots>"
         "<s price_stars=\"5\"/></additional_slots></slots_settings></additional_slot>"
         "</world></worlds></hero_deck>";
}

class HeroDeckRowTest : public ShopFixture {};

TEST_F(HeroDeckRowTest, FirstLoadFlagsAndSlotsShareStayInRange) {
  struct Case {
    unsigned total, inUse;
    const char* flags;
    int items;
  };
  const Case cases[] = {
      {6, 2, "0 0 0 0 ", 6},
      {4, 4, "", 4},
      {0, 3, "", 3},  // no slots at all: no share to report, no flags
      {2, 5, "", 5},  // more usable than total: no flags (not four billion)
  };
  for (const Case& c : cases) {
    start();
    const std::string text = deckRowLayout(c.total, c.inUse);
    Engine::cXML layout(text.c_str(), text.size());
    state().setStringValue("hero_towers_additional", "");
    cHeroDeck deck;
    deck.load(&layout);
    EXPECT_STREQ(state().getStringValue("hero_towers_additional", "<none>"), c.flags) << c.total;
    EXPECT_EQ(deck.getSlotsInUse(), c.inUse) << c.total;
    ASSERT_NE(deck.getList(), nullptr);
    EXPECT_EQ(deck.getList()->getItemCount(), c.items) << c.total;
    stop();
    Engine::cProfile::clearAllValues();
  }
}

TEST_F(HeroDeckRowTest, NextSlotWithoutAPriceSellsNothing) {
  start();
  state().setStars(100);
  const std::string text =
      "<a><slot><caption string=\"-\"/></slot><slots_settings><additional_slots><s/><s "
      "price_stars=\"5\"/></additional_slots>"
      "</slots_settings></a>";
  Engine::cXML element(text.c_str(), text.size());
  cAdditionalSlotInHeroDeck unpriced(9, &element, "slot", 0);
  EXPECT_EQ(unpriced.getSaleState(), -1);
  ASSERT_GT(unpriced.getCaptionCount(), 0u);
  EXPECT_EQ(unpriced.getCaption(0)->getText(), L"0");
  const std::string layout = deckRowLayout(3, 1);
  Engine::cXML deckLayout(layout.c_str(), layout.size());
  cHeroDeck deck;
  deck.load(&deckLayout);
  unpriced.buy(&deck);
  EXPECT_EQ(state().getStars(), 100);
  EXPECT_STREQ(state().getStringValue("hero_towers_additional", ""), "0 0 ");
}

}  // namespace shoptest

namespace shoptest {

// The flag list holds 64 extra slots: a layout offering a 65th shows it
// locked and never takes its price, whatever the caller asks.
TEST_F(HeroDeckRowTest, ASlotPastTheFlagListIsNotSoldNorPaidFor) {
  start();
  state().setStars(100);
  std::string bought;
  for (int i = 0; i < cGameState::kMaxAdditionalHeroSlots; ++i) bought += "1 ";
  state().setStringValue("hero_towers_additional", bought.c_str());
  std::string prices;
  for (int i = 0; i <= cGameState::kMaxAdditionalHeroSlots; ++i) prices += "<s price_stars=\"5\"/>";
  const std::string text =
      "<a><slot><caption string=\"-\"/></slot><slots_settings><additional_slots>" + prices +
      "</additional_slots></slots_settings></a>";
  Engine::cXML element(text.c_str(), text.size());
  cAdditionalSlotInHeroDeck past(9, &element, "slot", cGameState::kMaxAdditionalHeroSlots);
  EXPECT_NE(past.getSaleState(), cAdditionalSlotInHeroDeck::kStateStars);
  const std::string layout = deckRowLayout(3, 1);
  Engine::cXML deckLayout(layout.c_str(), layout.size());
  cHeroDeck deck;
  deck.load(&deckLayout);
  past.buyWithStars(&deck);
  past.buy(&deck);
  EXPECT_EQ(state().getStars(), 100);
  EXPECT_EQ(std::string(state().getStringValue("hero_towers_additional", "")), bought);
}

}  // namespace shoptest
