// The purchases catalogue read from a real file: first item of a key wins,
// keys are their first word, currencies only by their exact words, groups
// translate keys (the last group of a name wins), unknown keys give a
// default item that stays.
#include "Events/Bonus/cBonusActionBase.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "ShopFixture.h"

namespace shoptest {

using PurchaseCatalogTest = ShopFixture;

TEST_F(PurchaseCatalogTest, ItemsComeFromTheFileWithTheirFirstListingWinning) {
  start();
  cPurchaseCatalog& catalog = *cPurchaseCatalog::getInstance();
  struct Row {
    const char* key;
    const wchar_t* price;
    int currency;
    int amount;
  } rows[] = {
      {"coins_100", L"$0.99", 2, 100},  // the second "coins_100" is ignored
      {"stars_15", L"$1.99", 1, 15},    // "  stars_15 extra" is stored by its first word
      {"odd", L"", 2, 1},               // "Stars" is no currency word; an empty amount keeps 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const cPurchaseItem item = catalog.getPurchase(row.key);
    EXPECT_EQ(item.m_priceText, row.price);
    EXPECT_EQ(item.m_displayPrice, row.price);
    EXPECT_EQ(item.m_currency, row.currency);
    EXPECT_EQ(item.m_amount, row.amount);
    EXPECT_EQ(item.m_bonusAmount, 0);
  }
}

TEST_F(PurchaseCatalogTest, UnknownKeyGivesADefaultItemThatStays) {
  start();
  cPurchaseCatalog& catalog = *cPurchaseCatalog::getInstance();
  std::vector<std::string> keys;
  const int before = catalog.getPurchaseKeys(keys);
  const cPurchaseItem item = catalog.getPurchase("nothing_like_it");
  EXPECT_TRUE(item.m_priceText.empty());
  EXPECT_EQ(item.m_currency, 2);
  EXPECT_EQ(item.m_amount, 1);
  EXPECT_EQ(catalog.getPurchaseKeys(keys), before + 1);
  EXPECT_NE(std::find(keys.begin(), keys.end(), "nothing_like_it"), keys.end());
}

TEST_F(PurchaseCatalogTest, GroupsTranslateKeysAndTheLastGroupOfANameWins) {
  start();
  const cPurchaseCatalog& catalog = *cPurchaseCatalog::getInstance();
  EXPECT_EQ(catalog.resolvePurchaseKey("coins_100", "B"), "coins_100_b");
  EXPECT_EQ(catalog.resolvePurchaseKey("stars_15", "B"), "stars_15");
  EXPECT_EQ(catalog.resolvePurchaseKey("stars_15", "A"), "stars_15_a");
  EXPECT_EQ(catalog.resolvePurchaseKey("coins_100", "no_group"), "coins_100");
}

TEST_F(PurchaseCatalogTest, MissingFileLeavesTheCatalogueEmpty) {
  std::filesystem::remove(m_root.path() / "data" / "common" / "purchases.xml");
  start();
  std::vector<std::string> keys;
  EXPECT_EQ(cPurchaseCatalog::getInstance()->getPurchaseKeys(keys), 0);
  EXPECT_EQ(cPurchaseCatalog::getInstance()->getPurchase("coins_100").m_amount, 1);
}

}  // namespace shoptest

namespace shoptest {

TEST_F(PurchaseCatalogTest, RunningBonusOfferAddsItsPercentTruncated) {
  writeData("actions/actions.xml",
            "<actions><offer tag=\"bonusaction\"><action percent=\"30\" time=\"100\"/></offer>"
            "</actions>");
  writeData("common/purchases.xml",
            "<purchases><payments>"
            "<a purchase_key=\"p15\" default_price=\"$1\" amount=\"15\"/>"
            "<a purchase_key=\"p100\" default_price=\"$2\" amount=\"100\"/>"
            "</payments></purchases>");
  start();
  cPurchaseCatalog& catalog = *cPurchaseCatalog::getInstance();
  auto* offers = new cBonusActionManager();
  EXPECT_EQ(catalog.getPurchase("p15").m_bonusAmount, 0) << "offer not running";
  offers->getAction(kBonusActionTimed)->start();
  EXPECT_EQ(catalog.getPurchase("p15").m_bonusAmount, 4);  // 4.5 truncated
  EXPECT_EQ(catalog.getPurchase("p100").m_bonusAmount, 30);
  EXPECT_EQ(catalog.getPurchase("p100").m_displayPrice, L"$2");
  delete offers;
  EXPECT_EQ(catalog.getPurchase("p100").m_bonusAmount, 0);
}

}  // namespace shoptest
