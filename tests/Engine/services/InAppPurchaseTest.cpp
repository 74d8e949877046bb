// The in-app purchase registry and the dummy store back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/cInAppPurchase.h"

namespace {

// Records each callback as "status:name", such as "2:f", and returns answer, so a test can play a
// listener that accepts or refuses.
class Listener : public Engine::iInAppPurchaseCallback {
 public:
  bool onStatus1(const std::string& n) override { return note("1", n); }
  bool onStatus2(const std::string& n) override { return note("2", n); }
  bool onStatus4(const std::string& n) override { return note("4", n); }
  bool onStatus3(const std::string& n) override { return note("3", n); }
  bool onStatus5(const std::string& n) override { return note("5", n); }
  bool answer = true;
  std::vector<std::string> calls;

 private:
  bool note(const char* status, const std::string& name) {
    calls.push_back(std::string(status) + ":" + name);
    return answer;
  }
};

// Kept outside the fixture because complete is a free function with no object to write to. SetUp
// empties it, or one test's completions would show up in the next.
std::vector<int> g_completions;
void complete(int argument) { g_completions.push_back(argument); }

class InAppPurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_completions.clear();
    Engine::setDebugSink([this](const std::string& line) { debug.push_back(line); });
  }
  // The sink captures this, so it has to be taken out before the fixture is destroyed.
  void TearDown() override { Engine::setDebugSink(nullptr); }
  std::vector<std::string> debug;
};

TEST_F(InAppPurchaseTest, AFeatureIsAddedOnceAndStartsUnknown) {
  Engine::cDummyInAppPurchase store;
  store.addFeature("pack");
  Engine::cInAppFeature* feature = store.getFeature("pack");
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(feature->displayText, L"unknow");
  // Marks the object, so that a second addFeature that replaced or reset it would be noticed.
  feature->firstText = "kept";
  store.addFeature("pack");
  EXPECT_EQ(store.getFeature("pack"), feature);
  EXPECT_EQ(feature->firstText, "kept");
  EXPECT_EQ(debug.back(), "(WW) [InAppPurchase] Not added feature pack, because there");
  EXPECT_EQ(store.getFeature("other"), nullptr);
}

TEST_F(InAppPurchaseTest, StatusChangesReachTheListenerByStatus) {
  Engine::cDummyInAppPurchase store;
  Listener listener;
  store.m_callback = &listener;
  store.m_completion = &complete;
  store.addFeature("f");

  struct Row {
    int status;
    int completion;
    bool listenerAnswer;
    bool result;
    const char* call;  // null: none
  };
  // Status 0 succeeds without asking the listener. The rows with status 1 to 5 make one call and
  // give back the listener's answer, and 6 fails without a call. {1, 5, false, ...} reaches the
  // listener but is refused, so 5 is not completed; {1, -1, ...} is accepted but its argument is
  // negative.
  const Row rows[] = {
      {0, 3, true, true, nullptr}, {1, 4, true, true, "1:f"},   {1, -1, true, true, "1:f"},
      {1, 5, false, false, "1:f"}, {2, 0, false, false, "2:f"}, {3, 0, true, true, "3:f"},
      {4, 0, true, true, "4:f"},   {5, 0, true, true, "5:f"},   {6, 0, true, false, nullptr}};
  for (const Row& row : rows) {
    listener.calls.clear();
    listener.answer = row.listenerAnswer;
    EXPECT_EQ(store.setStatusFeature("f", row.status, 42, row.completion), row.result)
        << row.status;
    // The status is stored even when the call returns false, as for the refused rows and for 6.
    EXPECT_EQ(store.getFeature("f")->status, row.status);
    EXPECT_EQ(listener.calls,
              row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{});
  }
  EXPECT_EQ(store.getFeature("f")->statusValue, 42);
  // Only the accepted status 1 with an argument of 0 or more completes.
  EXPECT_EQ(g_completions, std::vector<int>{4});
  EXPECT_FALSE(store.setStatusFeature("missing", 1, 0, 0));
  EXPECT_EQ(debug.back(), "(WW) [InAppPurchase] Not set status feature missing, because not exist");
}

TEST_F(InAppPurchaseTest, WithoutAListenerTheStatusIsStoredAndTheDummyStillSucceeds) {
  Engine::cDummyInAppPurchase store;
  store.addFeature("f");
  // The result is false because there was nobody to answer, yet the status has been stored: 2 is
  // read back next.
  EXPECT_FALSE(store.setStatusFeature("f", 2, 0, 0));
  EXPECT_EQ(store.getFeature("f")->status, 2);
  EXPECT_EQ(debug.back(), "(EE) [InAppPurchase] setStatusFeature, ERROR: m_callback == NULL");
  // The dummy's purchase sets status 1 and reports success even though no listener could accept
  // it.
  EXPECT_TRUE(store.buyFeature("f"));
  EXPECT_EQ(store.getFeature("f")->status, 1);
  // Succeeds even for a name that was never added.
  EXPECT_TRUE(store.buyFeatureWithMultiplier("unknown", 3));
  EXPECT_TRUE(store.isAvailable());
}

TEST_F(InAppPurchaseTest, ModifyCopiesEverythingButTheStatusValue) {
  Engine::cDummyInAppPurchase store;
  store.addFeature("f");
  // Differs from the source's 99, so the check at the end can tell which of the two survived.
  store.getFeature("f")->statusValue = 7;
  Engine::cInAppFeature source;
  source.status = 3;
  source.firstText = "a";
  source.secondText = "b";
  source.realNumber = 1.5;
  source.displayText = L"Pack";
  source.statusValue = 99;
  EXPECT_TRUE(store.modifyFeature("f", &source));
  const Engine::cInAppFeature* f = store.getFeature("f");
  EXPECT_EQ(f->status, 3);
  EXPECT_EQ(f->firstText, "a");
  EXPECT_EQ(f->secondText, "b");
  EXPECT_EQ(f->realNumber, 1.5);
  EXPECT_EQ(f->displayText, L"Pack");
  EXPECT_EQ(f->statusValue, 7);
  EXPECT_FALSE(store.modifyFeature("g", &source));
  EXPECT_EQ(debug.back(), "(WW) [InAppPurchase] Not modified feature g, because not exist");
}

TEST_F(InAppPurchaseTest, TheDummyLogsItsLifeAndItsCalls) {
  {
    // The pointer is not kept: construction registers the object as the instance, and the delete
    // below reaches it through getInstance.
    new Engine::cDummyInAppPurchase();
    Engine::cInAppPurchase* store = Engine::cInAppPurchase::getInstance();
    store->requestProductData();
    store->restoreTransactions();
    store->update();
    delete Engine::cInAppPurchase::getInstance();
  }
  // Compares the whole log, so it also shows that update writes nothing.
  EXPECT_EQ(debug, (std::vector<std::string>{
                       "(II) (cDummyInAppPurchase::cDummyInAppPurchase) Instance of type "
                       "'cDummyInAppPurchase' was created.",
                       "(II) (cDummyInAppPurchase::requestProductData)",
                       "(II) (cDummyInAppPurchase::restoreTransactions)",
                       "(II) (cDummyInAppPurchase::~cDummyInAppPurchase) Instance of type "
                       "'cDummyInAppPurchase' was removed."}));
}

}  // namespace
