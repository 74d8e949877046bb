// Views, the registry's passes and the scavenger, driven the way the frame
// tick drives them (through the installed hooks).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/cXML.h"
#include "Engine/iTime.h"
#include "logic/ViewPasses.h"
#include "ui/ViewRegistry.h"
#include "ui/cControl.h"
#include "ui/cScavenger.h"
#include "ui/cView.h"

namespace {

// Views write the calls they receive to g_log and count their destruction in g_deleted, which lets
// the tests check whom a tick reaches, in what order, and when a view dies. The fixture's tick
// replays a frame: update passes unless something is fading, then the fade step, then deletion of
// discarded views. Roots are kept in m_roots and discarded by TearDown, so a test that gets rid of
// a root itself must call forget. The globals, the registry and the passes outlive a test, hence
// the resets in SetUp.
std::vector<std::string> g_log;
int g_deleted = 0;

class TestView : public Engine::cView {
 public:
  explicit TestView(const char* name, Engine::cView* parent = nullptr)
      : cView(parent), m_name(name) {}
  ~TestView() override { ++g_deleted; }
  void update() override {
    g_log.push_back(std::string("update:") + m_name);
    if (onUpdate) onUpdate();
  }
  void absoluteUpdate() override { g_log.push_back(std::string("absolute:") + m_name); }
  void onHide() override {
    g_log.push_back(std::string("hide:") + m_name);
    cView::onHide();
  }
  std::function<void()> onUpdate;
  // Stored as a bare pointer, so the name must outlive the view; the tests pass string literals.
  const char* m_name;
};

// A clock set by hand, so that fades move by known amounts. The three delta getters return the
// same value, so it makes no difference which of them a fade reads.
class FixedTime : public Engine::iTime {
 public:
  void tick() override {}
  void reset() override {}
  float getDelta() override { return delta; }
  float getRealDelta() override { return delta; }
  float getTimeScale() override { return 1; }
  void setTimeScale(float) override {}
  float getMinFps() override { return 15; }
  void setMinFps(float) override {}
  float getDelta2() override { return delta; }
  float getFps() override { return 60; }
  float getTotalTime() override { return 0; }
  bool takeDrawPermission() override { return true; }
  bool setDrawPermission(bool) override { return true; }
  float delta = 0.1f;
};

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_deleted = 0;
    Engine::clearViewRegistry();
    Engine::installViewPasses();
    // Collects assertion texts for the tests to inspect. The sink holds this fixture's address, so
    // TearDown has to remove it before the fixture is destroyed.
    Engine::setAssertSink([this](const char* e, const char*, int) { m_asserts.push_back(e); });
  }
  // The order matters: discarded roots are freed, along with their children, while the passes are
  // still installed, and only then are the hooks and the registry cleared. Deleting the roots
  // directly would raise an assertion.
  void TearDown() override {
    for (Engine::cView* view : m_roots) Engine::cScavenger::discard(view);
    Engine::viewPasses().freeDiscarded();
    Engine::viewPasses() = Engine::ViewPasses();
    Engine::clearViewRegistry();
    Engine::setAssertSink(nullptr);
  }
  // The update steps of one frame tick, in the tick's order.
  void tick() {
    // Fading is checked before the fade step, so the tick that ends a fade still skips the updates
    // and they resume in the next one. Freeing comes last, when no pass is walking the views any
    // more.
    Engine::ViewPasses& passes = Engine::viewPasses();
    if (!passes.anyFading()) {
      passes.absoluteUpdatePass();
      passes.updatePass();
    }
    passes.fadeStep();
    passes.freeDiscarded();
  }
  TestView* root(const char* name) {
    auto* view = new TestView(name);
    m_roots.push_back(view);
    return view;
  }
  Engine::cControl* control() {
    auto* view = new Engine::cControl(nullptr);
    m_roots.push_back(view);
    return view;
  }
  // For a root the test discards itself; otherwise TearDown would discard a pointer to a deleted
  // view.
  void forget(Engine::cView* view) { std::erase(m_roots, view); }

  std::vector<Engine::cView*> m_roots;
  std::vector<std::string> m_asserts;
};

TEST_F(ViewTest, RegistersByEffectiveFlags) {
  TestView* parent = root("p");
  auto* child = new TestView("c", parent);
  auto* grandchild = new TestView("g", child);
  for (TestView* v : {parent, child, grandchild}) {
    EXPECT_FALSE(Engine::isInUpdatePass(v));
    v->show();
    v->enable();
  }
  // A view is in the update pass while it and its ancestors are all shown and enabled.
  EXPECT_TRUE(Engine::isInUpdatePass(grandchild));

  g_log.clear();
  parent->hide();
  for (TestView* v : {parent, child, grandchild}) {
    EXPECT_FALSE(Engine::isInUpdatePass(v));
    EXPECT_FALSE(v->isVisible());
  }
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "hide:g"), g_log.end());

  // The child is disabled while the whole tree is hidden. Showing the parent then brings back the
  // parent alone: the grandchild's own flags are still set, but its disabled parent keeps it out.
  child->disable();
  parent->show();
  EXPECT_TRUE(Engine::isInUpdatePass(parent));
  EXPECT_FALSE(Engine::isInUpdatePass(child));
  EXPECT_FALSE(Engine::isInUpdatePass(grandchild));
  child->enable();
  EXPECT_TRUE(Engine::isInUpdatePass(grandchild));

  // The absolute pass ignores visibility but follows the parent's flag.
  child->enableAbsolute();
  EXPECT_FALSE(Engine::isInAbsoluteUpdatePass(child));
  parent->enableAbsolute();
  EXPECT_TRUE(Engine::isInAbsoluteUpdatePass(child));
  parent->hide();
  EXPECT_TRUE(Engine::isInAbsoluteUpdatePass(child));
  parent->disableAbsolute();
  EXPECT_FALSE(Engine::isInAbsoluteUpdatePass(child));
}

// A missing Visible or Enable attribute counts as off, not as "leave unchanged", while the
// absolute flag set beforehand survives the load.
TEST_F(ViewTest, LoadHidesAndDisablesUnlessTold) {
  TestView* view = root("v");
  view->show();
  view->enable();
  view->enableAbsolute();
  const char bare[] = "<root/>";
  Engine::cXML empty(bare, std::strlen(bare));
  view->load(&empty);
  EXPECT_FALSE(view->isVisible());
  EXPECT_FALSE(view->isEnabled());
  EXPECT_TRUE(view->isAbsoluteEnabled());

  // load reads the speed under exactly this spelling of TranparencySpeed.
  const char full[] = "<root Visible=\"1\" Enable=\"1\" TranparencySpeed=\"2.5\"/>";
  Engine::cXML set(full, std::strlen(full));
  view->load(&set);
  EXPECT_TRUE(Engine::isInUpdatePass(view));
  EXPECT_FLOAT_EQ(view->getTransparencySpeed(), 2.5f);
  EXPECT_FLOAT_EQ(view->getRootAlpha(), 1.0f);
}

TEST_F(ViewTest, ChangesDuringAPassTakeEffectAfterIt) {
  TestView* a = root("a");
  TestView* b = root("b");
  TestView* added = root("added");
  for (TestView* v : {a, b}) {
    v->show();
    v->enable();
  }
  added->show();
  // Whichever is walked first removes the other and adds a third.
  TestView* first = std::less<Engine::cView*>()(a, b) ? a : b;
  TestView* second = first == a ? b : a;
  first->onUpdate = [&] {
    second->disable();
    added->enable();
    // Removed and added again before the walk reaches it: still called.
    first->disable();
    first->enable();
  };
  tick();
  // One entry only: second was disabled before the walk reached it, and added has to wait for the
  // next tick.
  EXPECT_EQ(g_log, (std::vector<std::string>{std::string("update:") + first->m_name}));
  EXPECT_TRUE(Engine::isInUpdatePass(added));
  EXPECT_FALSE(Engine::isInUpdatePass(second));
  // Stops the second tick from repeating the changes. It then reaches first and added, hence two
  // entries.
  first->onUpdate = nullptr;
  g_log.clear();
  tick();
  EXPECT_EQ(g_log.size(), 2u);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "update:added"), g_log.end());
}

TEST_F(ViewTest, FadingRootPausesEveryUpdateUntilItEnds) {
  FixedTime time;
  TestView* other = root("other");
  other->show();
  other->enable();
  other->enableAbsolute();
  TestView* fading = root("f");
  fading->fadeIn();
  EXPECT_TRUE(Engine::isFading(fading));

  // 3.3 per second at 0.1 s a step: 0.33, 0.66, 0.99, 1.32.
  int steps = 0;
  while (Engine::isFading(fading) && steps < 10) {
    tick();
    ++steps;
    EXPECT_TRUE(g_log.empty()) << steps;
  }
  EXPECT_EQ(steps, 4);
  // The alpha is not clamped when the fade ends: it stays at the value that passed 1.
  EXPECT_GT(fading->getRootAlpha(), 1.0f);
  tick();
  EXPECT_EQ(g_log, (std::vector<std::string>{"absolute:other", "update:other"}));
}

TEST_F(ViewTest, FadeOutAndDiscardDeletesAtTheEndOfThatTick) {
  FixedTime time;
  TestView* view = root("v");
  forget(view);
  view->show();
  view->enable();
  view->enableAbsolute();
  // Leaves both update passes at once, but the view stays alive until its fade is over.
  view->fadeOutAndDiscard();
  EXPECT_FALSE(Engine::isInUpdatePass(view));
  EXPECT_FALSE(Engine::isInAbsoluteUpdatePass(view));
  EXPECT_TRUE(view->isVisible());  // still drawn while the alpha falls
  // A step is 3.3 * 0.2 = 0.66, so the alpha goes 1, 0.34, -0.32. The second tick ends the fade
  // and frees the view in the same tick; after that the pointer must not be used.
  time.delta = 0.2f;               // 1 - 0.66 - 0.66 < 0
  tick();
  EXPECT_EQ(g_deleted, 0);
  tick();
  EXPECT_EQ(g_deleted, 1);
  EXPECT_FALSE(Engine::viewPasses().anyFading());
}

// No FixedTime is needed: a child's fade does not run over several steps, and a single tick ends
// it and hides the view.
TEST_F(ViewTest, AChildsFadeEndsAtOnce) {
  TestView* parent = root("p");
  auto* child = new TestView("c", parent);
  parent->show();
  child->fadeOut();
  tick();
  EXPECT_FALSE(Engine::isFading(child));
  EXPECT_FALSE(child->isVisible());
}

TEST_F(ViewTest, ScavengerDeletesEachDiscardedViewOnceAtTheEnd) {
  TestView* parent = root("p");
  forget(parent);
  auto* child = new TestView("c", parent);
  new TestView("g", child);
  // The child is queued twice and is also owned by the discarded parent, yet the count must be 3:
  // parent, child and grandchild, once each.
  Engine::cScavenger::discard(child);
  Engine::cScavenger::discard(child);
  Engine::cScavenger::discard(parent);
  EXPECT_EQ(g_deleted, 0);
  EXPECT_TRUE(Engine::cScavenger::isDiscarded(child));
  tick();
  EXPECT_EQ(g_deleted, 3);
  EXPECT_TRUE(m_asserts.empty());

  Engine::cScavenger::discard(nullptr);
  ASSERT_EQ(m_asserts.size(), 1u);
  EXPECT_STREQ(m_asserts[0].c_str(), "Discard error - NULL pointer");
  EXPECT_TRUE(Engine::cView::isValid(&m_asserts));
}

TEST_F(ViewTest, DeletingOutsideTheScavengerIsReported) {
  // Created without root(), so that TearDown does not discard it again after the delete.
  auto* view = new TestView("v");
  delete view;
  ASSERT_EQ(m_asserts.size(), 1u);
  EXPECT_NE(m_asserts[0].find("isNowFreeing"), std::string::npos);
}

TEST_F(ViewTest, DrawPassFollowsDepthThenAddress) {
  Engine::cControl* back = control();
  Engine::cControl* a = control();
  Engine::cControl* b = control();
  Engine::cControl* hidden = control();
  back->setDeep(1);
  for (Engine::cControl* c : {back, a, b, hidden}) c->show();
  back->setDeep(1);
  hidden->hide();
  // Static so that the lambdas can use it without a capture; it therefore keeps its contents
  // between runs and is cleared before each pass.
  static std::vector<Engine::cControl*> drawn;
  drawn.clear();
  Engine::viewPasses().drawPass([](Engine::cControl* c) { drawn.push_back(c); });
  // a and b share a depth, so their addresses decide, lower first. back has the greater depth and
  // is drawn last.
  Engine::cControl* low = std::less<Engine::cControl*>()(a, b) ? a : b;
  Engine::cControl* high = low == a ? b : a;
  EXPECT_EQ(drawn, (std::vector<Engine::cControl*>{low, high, back}));

  // A depth change re-sorts the control.
  back->setDeep(-1);
  drawn.clear();
  Engine::viewPasses().drawPass([](Engine::cControl* c) { drawn.push_back(c); });
  EXPECT_EQ(drawn.front(), back);
}

}  // namespace
