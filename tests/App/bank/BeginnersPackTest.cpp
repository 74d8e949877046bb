// The beginner's pack as a player meets it in the running game (made by the
// test: the standard start-up makes none): the catalogue's price and the
// file's offer values show, a show records the offer and posts its message
// once, "ok" and "close" only close it (no store purchase, no money moves),
// and a hide unloads the layout that the next show loads again.
#include "BankGame.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Shop/cBeginersDialog.h"
#include "Shop/cPurchaseCatalog.h"

namespace bankgame {

namespace {

constexpr const char* kPackLayout = "game/beginers_pack_dialog.xml";

// The BankGame base is built first, so the game has already reached the main menu and saved a
// profile when the dialog is constructed.
struct PackGame : BankGame {
  PackGame() : pack(new cBeginersDialog()) {}
  // This body runs before the base's members are destroyed, so the dialog goes while the game
  // still exists. The test owns it, unlike the bank and the roulette, which the game deletes.
  ~PackGame() { delete pack; }
  // An element that isn't found gives "<missing>", so a comparison fails with a readable value
  // instead of reading an empty optional.
  std::string text(const std::string& element) const {
    auto info = game->findWidget(kPackLayout, element);
    return info ? info->text : "<missing>";
  }
  int messagesNamed(const std::string& name) const {
    int n = 0;
    for (const auto& [id, event] : cEventManager::getInstance()->getEvents())
      n += event->getUniqueName() == name;
    return n;
  }
  cBeginersDialog* pack;
};

}  // namespace

TEST(BeginnersPack, ShowsTheCataloguePriceAndTheOfferValues) {
  PackGame play;
  // The expected price comes from the catalogue, so a new price needs no change here. An empty one
  // would reduce the check to "Only ", hence the assertion below.
  const std::wstring price =
      cPurchaseCatalog::getInstance()->getPurchase("beginners_pack").m_displayPrice;
  ASSERT_FALSE(price.empty());
  EXPECT_FALSE(cBeginersDialog::isOfferEnabled());
  play.pack->open();
  play.game->step(2);
  ASSERT_TRUE(play.pack->isLoaded());
  // Narrows the price one character at a time, which suits plain ASCII text only.
  EXPECT_EQ(play.text("price"), "Only " + std::string(price.begin(), price.end()));
  EXPECT_EQ(play.text("getStars"), "100");
  EXPECT_EQ(play.text("getCoins"), "500");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(play.text("supply" + std::to_string(i)), "3") << i;
  play.game->saveScreenshot("beginners_pack.png");
}

TEST(BeginnersPack, ShowsRecordTheOfferAndPostItsMessageOnce) {
  PackGame play;
  // Cleared first, so that the 1 read below can only come from this show.
  play.state().setIntValue("beginer_dialog_pushed", 0);
  play.pack->open();
  play.game->step(2);
  EXPECT_EQ(play.state().getIntValue("beginer_dialog_pushed", 0), 1);
  play.pack->close();
  EXPECT_FALSE(play.pack->isLoaded()) << "a hide unloads the layout";
  EXPECT_FALSE(play.game->findWidget(kPackLayout, "price").has_value());
  // Cleared again to prove that the second show records the offer too, while the message count at
  // the end stays at 1 over both shows.
  play.state().setIntValue("beginer_dialog_pushed", 0);
  play.pack->open();
  play.game->step(2);
  EXPECT_TRUE(play.pack->isLoaded());
  EXPECT_TRUE(play.game->findWidget(kPackLayout, "price").has_value()) << "loaded again";
  EXPECT_EQ(play.state().getIntValue("beginer_dialog_pushed", 0), 1);
  EXPECT_EQ(play.messagesNamed("beginners_pack_action"), 1);
}

TEST(BeginnersPack, OkAndCloseOnlyCloseIt) {
  PackGame play;
  play.state().setCoins(40);
  play.state().setStars(7);
  // Each pass opens the pack anew, because the previous button unloaded the layout that
  // clickWidget searches.
  for (const char* button : {"ok", "close"}) {
    SCOPED_TRACE(button);
    play.pack->open();
    play.game->step(2);
    ASSERT_TRUE(play.game->clickWidget(kPackLayout, button));
    play.game->step(2);
    EXPECT_FALSE(play.pack->isVisible());
    EXPECT_FALSE(play.pack->isLoaded());
  }
  for (const std::string& line : play.game->log())
    EXPECT_EQ(line.find("(cDummyInAppPurchase::buyFeature)"), std::string::npos) << line;
  EXPECT_EQ(play.state().getCoins(), 40);
  EXPECT_EQ(play.state().getStars(), 7);
}

TEST(BeginnersPack, TransactionStatesOfItsOwnKeyOnly) {
  PackGame play;
  play.pack->open();
  play.game->step(2);
  auto* ok = play.pack->getChild("ok");
  ASSERT_NE(ok, nullptr);
  // Disabled by hand, so that the calls below show which one enables it again.
  ok->m_enabled = false;
  // State 0 closes the pack when the key is its own, as the last call shows; with another key it
  // must change nothing, though the call still returns true.
  EXPECT_TRUE(play.pack->onTransactionState("another_pack", 0, 0));
  EXPECT_FALSE(ok->m_enabled);
  EXPECT_TRUE(play.pack->isLoaded());
  EXPECT_TRUE(play.pack->onTransactionState(play.pack->getPurchaseKey(), 2, 0));
  EXPECT_TRUE(ok->m_enabled);
  EXPECT_TRUE(play.pack->isLoaded());
  // Comes last because it unloads the layout that "ok" was taken from, so that pointer isn't used
  // afterwards.
  EXPECT_TRUE(play.pack->onTransactionState(play.pack->getPurchaseKey(), 0, 0));
  EXPECT_FALSE(play.pack->isLoaded());
  EXPECT_FALSE(play.pack->isVisible());
}

}  // namespace bankgame
