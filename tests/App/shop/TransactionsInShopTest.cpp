// The store purchase's progress dialog over the running shop (the game makes
// none; the test registers one with the application): only state 2 shows
// it, it holds the input while it shows, and its button hides it again with
// no money moved.
#include <filesystem>

#include "Shop/cTransactions.h"
#include "ShopFixture.h"

namespace shop_test {
namespace {

constexpr const char* kTransactionsLayout = "common/transactions_dlg.xml";

class TransactionsInShop : public ShopFixture {};

TEST_F(TransactionsInShop, StateTwoShowsTheProgressOverTheShopAndItsButtonHidesIt) {
  startGame();
  game().setStars(500);
  game().setCoins(40);
  openShop();
  auto* progress = new cTransactions();
  App::registerTransactionsDialog(progress);
  ASSERT_EQ(App::getTransactionsDialog(), progress);

  for (int state : {0, 1, 3})
    EXPECT_FALSE(progress->onTransactionState("coins_pack_1", state, 0)) << state;
  m_game->step(2);
  EXPECT_FALSE(m_game->findWidget(kTransactionsLayout, "description").has_value());

  ASSERT_TRUE(progress->onTransactionState("coins_pack_1", 2, 0));
  m_game->step(2);
  auto description = m_game->findWidget(kTransactionsLayout, "description");
  ASSERT_TRUE(description.has_value());
  EXPECT_TRUE(description->visible);
  EXPECT_FALSE(description->text.empty());
  const std::filesystem::path out = std::filesystem::path(GAME_BINARY_DIR) / "shop_shots";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(m_game->saveScreenshot(out / "transactions.png"));

  // A click on the shop's tabs under it goes nowhere while it shows.
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "collections/tab_button"));
  m_game->step(2);
  EXPECT_EQ(view().getActiveColumnName(), "towers");

  ASSERT_TRUE(m_game->clickWidget(kTransactionsLayout, "btnleft"));
  m_game->step(2);
  EXPECT_FALSE(progress->isShown());
  EXPECT_EQ(game().getStars(), 500);
  EXPECT_EQ(game().getCoins(), 40);
  // The shop has the input again.
  clickShopWidget("collections/tab_button");
  EXPECT_EQ(view().getActiveColumnName(), "collections");
}

}  // namespace
}  // namespace shop_test
