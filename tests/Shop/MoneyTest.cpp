// The money of the bank: a store purchase pays once or not at all, a
// conversion trades completely or not at all, and balances survive a save and
// a new run.
#include "Battle/CurrencyConversion.h"
#include "Progress/Currencies.h"
#include "Shop/Bank/cConverter.h"
#include "ShopFixture.h"

namespace shoptest {

// A store that answers as a test tells it: a refusal, or nothing at once
// (the test reports statuses itself later).
class ScriptedStore : public Engine::cInAppPurchase {
 public:
  void requestProductData() override {}
  void restoreTransactions() override {}
  bool buyFeature(const std::string& name) override {
    asked.push_back(name);
    return !refuse;
  }
  bool buyFeatureWithMultiplier(const std::string& name, int) override { return buyFeature(name); }
  bool refuse = false;
  std::vector<std::string> asked;
};

class MoneyTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    start();
    state().setCoins(40);
    state().setStars(7);
    state().setMoney(0);
  }
  void TearDown() override {
    resetCurrencyRates();
    battleStateLink() = {};
    ShopFixture::TearDown();
  }
  ScriptedStore& useScriptedStore() {
    delete Engine::cInAppPurchase::getInstance();
    return *new ScriptedStore();
  }
  Engine::cInAppPurchase& store() { return *Engine::cInAppPurchase::getInstance(); }
};

TEST_F(MoneyTest, LoggingStorePaysTheTranslatedPackOnceAndReportsIt) {
  // "coins_100" goes to group B's "coins_100_b": 120 coins.
  const std::string key =
      cPurchaseCatalog::getInstance()->resolvePurchaseKey("coins_100", getPaymentsGroup());
  ASSERT_EQ(key, "coins_100_b");
  ASSERT_TRUE(cPurchaseListener::getInstance()->buy(key));
  EXPECT_NE(m_log.find("(cDummyInAppPurchase::buyFeature)"), std::string::npos);
  EXPECT_EQ(state().getCoins(), 160);
  EXPECT_EQ(count("purchase_first"), 1);
  ASSERT_EQ(count("PURCHASE"), 1);
  EXPECT_EQ(m_reports->reports.back().pairs,
            "package_id=coins_100_b;mission_count=0;whereis=Unknown;count=1;");

  // The store repeating its answer pays nothing more.
  EXPECT_FALSE(store().setStatusFeature(key, 1, 1, -1));
  EXPECT_EQ(state().getCoins(), 160);

  // A second purchase of the same pack pays again, and is no longer the first.
  ASSERT_TRUE(cPurchaseListener::getInstance()->buy(key));
  EXPECT_EQ(state().getCoins(), 280);
  EXPECT_EQ(count("purchase_first"), 1);
  EXPECT_EQ(m_reports->reports.back().pairs,
            "package_id=coins_100_b;mission_count=0;whereis=Unknown;count=2;");
}

TEST_F(MoneyTest, FailedCancelledOrRefusedPurchasesPayNothing) {
  ScriptedStore& scripted = useScriptedStore();
  scripted.refuse = true;
  EXPECT_FALSE(cPurchaseListener::getInstance()->buy("stars_15"));
  EXPECT_FALSE(cPurchaseListener::getInstance()->isPending("stars_15"));
  scripted.refuse = false;

  for (int status : {2, 3, 4, 5}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(cPurchaseListener::getInstance()->buy("stars_15"));
    EXPECT_TRUE(cPurchaseListener::getInstance()->isPending("stars_15"));
    store().setStatusFeature("stars_15", status, 0, -1);
    EXPECT_FALSE(cPurchaseListener::getInstance()->isPending("stars_15"));
    // A success after the failure was reported is not paid either.
    EXPECT_FALSE(store().setStatusFeature("stars_15", 1, 1, -1));
  }
  // A success nobody asked for (another product) pays nothing.
  store().addFeature("coins_100");
  EXPECT_FALSE(store().setStatusFeature("coins_100", 1, 1, -1));
  EXPECT_EQ(state().getStars(), 7);
  EXPECT_EQ(state().getCoins(), 40);
  EXPECT_EQ(count("PURCHASE"), 0);

  // A late success of a pending purchase pays once.
  ASSERT_TRUE(cPurchaseListener::getInstance()->buy("stars_15"));
  EXPECT_FALSE(cPurchaseListener::getInstance()->buy("stars_15"));  // already on its way
  EXPECT_TRUE(store().setStatusFeature("stars_15", 1, 1, -1));
  EXPECT_FALSE(store().setStatusFeature("stars_15", 1, 1, -1));
  EXPECT_EQ(state().getStars(), 22);
  EXPECT_EQ(scripted.asked.size(), 6u);  // the purchase on its way was not asked twice
}

TEST_F(MoneyTest, PaidPurchaseIsSavedAtOnce) {
  ASSERT_TRUE(cPurchaseListener::getInstance()->buy("stars_15"));
  restart();
  EXPECT_EQ(state().getStars(), 22);
  EXPECT_EQ(state().getIntValue("purchase_count", 0), 1);
}

// Amounts from the catalogue are taken as they come: one below 0 takes
// nothing from the player, a huge one fills the balance up to its limit.
class PurchaseAmountTest : public ShopFixture {};

TEST_F(PurchaseAmountTest, OddAmountsNeverTakeAndSaturate) {
  writeData("common/purchases.xml",
            "<purchases><payments>"
            "<a purchase_key=\"neg\" default_price=\"$1\" amount=\"-50\" currency=\"stars\"/>"
            "<a purchase_key=\"huge\" default_price=\"$1\" amount=\"2147483647\" "
            "currency=\"coins\"/>"
            "</payments></purchases>");
  start();
  state().setStars(7);
  state().setCoins(40);
  EXPECT_TRUE(cPurchaseListener::getInstance()->buy("neg"));
  EXPECT_EQ(state().getStars(), 7);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(cPurchaseListener::getInstance()->buy("huge"));
    EXPECT_EQ(state().getCoins(), kCurrencyLimit);
  }
}

TEST_F(MoneyTest, ConversionsTradeCompletelyOrNotAtAll) {
  struct Row {
    const char* name;
    cConverter* converter;
    int amount;
    bool converts;
    int coins, stars, money, lives;
  };
  // Start: 40 coins, 7 stars, no money; rates 4 and 10.
  const Row rows[] = {
      {"coins to stars", new cCoinsToStars(), 3, true, 37, 19, 0, 0},
      {"all the coins", new cCoinsToStars(), 40, true, 0, 167, 0, 0},
      {"one coin too many", new cCoinsToStars(), 41, false, 40, 7, 0, 0},
      {"stars to money", new cStarsToMoney(), 5, true, 40, 2, 50, 0},
      {"stars short for money", new cStarsToMoney(), 8, false, 40, 7, 0, 0},
      {"stars to lives", new cStarsToLives(), 7, true, 40, 0, 0, 100},
      {"stars short for lives", new cStarsToLives(), 8, false, 40, 7, 0, 0},
      {"nothing paid", new cCoinsToStars(), 0, false, 40, 7, 0, 0},
      {"negative paid", new cStarsToMoney(), -5, false, 40, 7, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<cConverter> converter(row.converter);
    state().setCoins(40);
    state().setStars(7);
    state().setMoney(0);
    state().m_lives = 0;
    EXPECT_EQ(converter->convert(row.amount), row.converts);
    EXPECT_EQ(state().getCoins(), row.coins);
    EXPECT_EQ(state().getStars(), row.stars);
    EXPECT_EQ(state().getMoney(), row.money);
    EXPECT_EQ(state().m_lives, row.lives);
  }
}

TEST_F(MoneyTest, RatesRoundUpAndBadRatesAreKeptOut) {
  EXPECT_EQ(convertCurrency(kCurrencyCoins, kCurrencyStars, 3), 12);
  EXPECT_EQ(convertCurrency(kCurrencyStars, kCurrencyMoney, 5), 50);
  EXPECT_EQ(convertCurrency(kCurrencyStars, kCurrencyCoins, 1), 1);
  EXPECT_EQ(convertCurrency(kCurrencyMoney, kCurrencyStars, 25), 3);
  EXPECT_EQ(convertCurrency(kCurrencyCoins, kCurrencyMoney, 5), -1);
  setCurrencyRates(1.5f, 0.0f);
  EXPECT_EQ(convertCurrency(kCurrencyCoins, kCurrencyStars, 3), 5);
  EXPECT_EQ(convertCurrency(kCurrencyStars, kCurrencyMoney, 5), 50);  // 0 keeps 10
  EXPECT_TRUE(cCoinsToStars().convert(3));
  EXPECT_EQ(state().getStars(), 12);
}

}  // namespace shoptest
