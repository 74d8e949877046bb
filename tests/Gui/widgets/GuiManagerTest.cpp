// The widget manager: depth order, pointer routing through the real input
// service, and walks that survive callbacks which hide, remove or delete
// widgets (or the manager itself).
#include <functional>
#include <string>
#include <vector>

#include "Gui/widgets/guiManager.h"
#include "WidgetFixture.h"

namespace {

using widgettest::InputFixture;

// Feeds pointer presses, moves and releases to a guiManager and checks which widgets hear about
// them and in what order. Probes append to this one shared log as they are drawn, hovered,
// dragged, pressed or deleted, and take() empties it, so a test sees just the calls since its last
// look. A test sets the pointer state first and then runs frame(), whose result is 0 or the id of
// the clicked widget. Probes are created with new and handed over by addObject; the manager
// deletes them, so a raw pointer kept by a test goes stale at that moment.
std::vector<std::string> g_managerLog;

// A 10 x 10 box at (x, y) that records every call the manager makes.
class Probe : public guiObject {
 public:
  // A depth of 0 asks the manager to choose one when the probe is added, so m_depth has to be set
  // before addObject.
  Probe(std::int32_t id, float x, float y, float depth = 0.0f) : guiObject(id), m_pos(x, y) {
    m_depth = depth;
  }
  ~Probe() override { g_managerLog.push_back(tag("deleted")); }
  void draw() override { g_managerLog.push_back(tag("draw")); }
  // Returning m_id here does not count as a click: a frame in which the button goes down or stays
  // down still yields 0.
  std::int32_t update(float) override {
    ++updates;
    if (onUpdate) onUpdate();
    return m_id;
  }
  // Left and top edges are inside, right and bottom edges outside: a box at x = 20 takes 20 and 25
  // but not 30.
  bool hitTest(const Engine::cVector2& p) override {
    return p.x >= m_pos.x && p.x < m_pos.x + 10 && p.y >= m_pos.y && p.y < m_pos.y + 10;
  }
  // The log entry comes before the callback, which may delete this probe; afterwards only the
  // parameter is read, not a member. The result is true for a release and false for a press.
  bool setPressed(bool down) override {
    g_managerLog.push_back(tag(down ? "pressed(1)" : "pressed(0)"));
    if (onPressed) onPressed();
    return !down;
  }
  // Calls with false go unlogged, so the expected logs show no entry when a hover ends.
  void setHovered(bool hovered) override {
    if (hovered) g_managerLog.push_back(tag("hover"));
  }
  void onDrag(const Engine::cVector2&) override { g_managerLog.push_back(tag("drag")); }
  const Engine::cVector2& getPosition() override { return m_pos; }
  void setPosition(const Engine::cVector2& p) override { m_pos = p; }
  void refreshResources() override {}

  std::string tag(const std::string& what) const { return std::to_string(m_id) + ":" + what; }

  Engine::cVector2 m_pos;
  int updates = 0;
  // Both hooks are optional; calling an empty std::function throws, hence the check before each
  // call.
  std::function<void()> onUpdate;
  std::function<void()> onPressed;
};

class GuiManagerTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // A manager local to a test logs its probes' deletion as the body ends, after the last take(),
    // so such leftovers are dropped here.
    g_managerLog.clear();
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(g_managerLog);
    return out;
  }
  using Log = std::vector<std::string>;
};

TEST_F(GuiManagerTest, ZeroDepthsStackInAddOrderBelowRealDepths) {
  guiManager manager;
  auto* a = new Probe(1, 0, 0);
  auto* top = new Probe(4, 0, 0, 5.0f);
  auto* b = new Probe(2, 0, 0);
  auto* c = new Probe(3, 0, 0);
  manager.addObject(a);
  manager.addObject(top);
  manager.addObject(b);
  manager.addObject(c);
  // Only zero depths use up a step: top, added second with depth 5, takes none, so b gets 0.00002
  // and not 0.00003.
  EXPECT_FLOAT_EQ(a->m_depth, 0.00001f);
  EXPECT_FLOAT_EQ(b->m_depth, 0.00002f);
  EXPECT_FLOAT_EQ(c->m_depth, 0.00003f);
  manager.draw();
  EXPECT_EQ(take(), (Log{"1:draw", "2:draw", "3:draw", "4:draw"}));

  // Equal non-zero depths: the later one is drawn above and is hit first.
  auto* twin = new Probe(5, 0, 0, 5.0f);
  manager.addObject(twin);
  twin->m_visible = true;
  c->m_visible = false;
  manager.draw();
  EXPECT_EQ(take(), (Log{"1:draw", "2:draw", "4:draw", "5:draw"}));
  m_pointer->press(5, 5);
  EXPECT_EQ(frame(manager), 0);
  EXPECT_EQ(manager.getHoveredObject(), twin);
}

TEST_F(GuiManagerTest, EmptyManagerStillRecordsTheButton) {
  guiManager manager;
  // Starts as true so that the check below proves update() wrote false.
  bool over = true;
  m_pointer->press(5, 5);
  EXPECT_EQ(frame(manager, &over), 0);
  EXPECT_FALSE(over);
  EXPECT_TRUE(manager.isPointerDown());
}

TEST_F(GuiManagerTest, PressAndReleaseOnAWidgetIsOneClick) {
  guiManager manager;
  auto* probe = new Probe(7, 0, 0);
  manager.addObject(probe);
  m_pointer->press(5, 5);
  bool over = false;
  EXPECT_EQ(frame(manager, &over), 0);
  EXPECT_TRUE(over);
  EXPECT_TRUE(isPointerButtonHandled(0));
  EXPECT_EQ(take(), (Log{"7:hover", "7:drag", "7:pressed(1)"}));
  EXPECT_EQ(frame(manager), 0);  // held: hover and drag, no transition
  EXPECT_EQ(take(), (Log{"7:hover", "7:drag"}));
  m_pointer->release();
  EXPECT_EQ(frame(manager), 7);
  // The release frame brings no drag, and the capture ends with it although the pointer is still
  // over the probe.
  EXPECT_EQ(take(), (Log{"7:hover", "7:pressed(0)"}));
  EXPECT_EQ(manager.getHoveredObject(), nullptr);
}

TEST_F(GuiManagerTest, CapturedWidgetKeepsThePointerUntilRelease) {
  guiManager manager;
  auto* left = new Probe(1, 0, 0);
  auto* right = new Probe(2, 20, 0);
  manager.addObject(left);
  manager.addObject(right);
  m_pointer->press(5, 5);
  frame(manager);
  take();
  m_pointer->moveTo(25, 5);  // onto the other widget while held
  frame(manager);
  // At x = 25 the pointer is outside left (0 to 10) and inside right (20 to 30). Left still holds
  // it, so right hears nothing, and left gets no hover or drag while the pointer is off it.
  EXPECT_EQ(take(), Log{});
  EXPECT_EQ(manager.getHoveredObject(), left);
  m_pointer->release();  // released off the captured widget: no setPressed(false)
  EXPECT_EQ(frame(manager), 0);
  EXPECT_EQ(take(), Log{});
  EXPECT_EQ(manager.getHoveredObject(), nullptr);

  // A press on empty space dragged onto a widget: captured there, released
  // with setPressed(false) but never setPressed(true).
  m_pointer->press(50, 50);
  frame(manager);
  m_pointer->moveTo(25, 5);
  frame(manager);
  EXPECT_EQ(take(), (Log{"2:hover", "2:drag"}));
  m_pointer->release();
  EXPECT_EQ(frame(manager), 2);
  EXPECT_EQ(take(), (Log{"2:hover", "2:pressed(0)"}));
}

TEST_F(GuiManagerTest, DisabledWidgetBlocksButGetsNothing) {
  guiManager manager;
  auto* below = new Probe(1, 0, 0, 1.0f);
  auto* disabled = new Probe(2, 0, 0, 2.0f);
  manager.addObject(below);
  manager.addObject(disabled);
  // The disabled widget still stops the search at depth 2: the pointer counts as over a widget and
  // the button as handled, while the enabled one below hears nothing.
  manager.setEnabled(2, false);
  m_pointer->press(5, 5);
  bool over = false;
  EXPECT_EQ(frame(manager, &over), 0);
  EXPECT_TRUE(over);
  EXPECT_TRUE(isPointerButtonHandled(0));
  m_pointer->release();
  EXPECT_EQ(frame(manager), 0);
  EXPECT_EQ(take(), Log{});
}

TEST_F(GuiManagerTest, ClipKeepsThePointerOutButUpdatesEveryWidget) {
  guiManager manager;
  auto* probe = new Probe(1, 0, 0);
  manager.addObject(probe);
  cRect clip(100, 100, 50, 50);
  manager.setClipRect(&clip);
  m_pointer->press(5, 5);
  bool over = true;
  frame(manager, &over);
  m_pointer->release();
  EXPECT_EQ(frame(manager), 0);
  EXPECT_FALSE(over);
  // Two frames, two updates: the clip limits the pointer, not the passing of time.
  EXPECT_EQ(probe->updates, 2);
  EXPECT_EQ(take(), Log{});
  // Null lifts the clip, and the same press at (5, 5) now arrives.
  manager.setClipRect(nullptr);
  m_pointer->press(5, 5);
  frame(manager);
  EXPECT_EQ(take(), (Log{"1:hover", "1:drag", "1:pressed(1)"}));
}

TEST_F(GuiManagerTest, HidingTheHoveredWidgetUnhoversItDisablingDoesNot) {
  guiManager manager;
  manager.addObject(new Probe(1, 0, 0));
  m_pointer->press(5, 5);
  frame(manager);
  manager.setEnabled(1, false);
  EXPECT_NE(manager.getHoveredObject(), nullptr);
  manager.setVisible(1, false);
  EXPECT_EQ(manager.getHoveredObject(), nullptr);
  // An unknown id is no error: remove answers null and delete changes nothing.
  EXPECT_EQ(manager.removeObject(99), nullptr);
  manager.deleteObject(99);
  EXPECT_EQ(manager.getObjects().size(), 1u);
  take();
}

TEST_F(GuiManagerTest, CallbacksMayDeleteWidgetsDuringTheWalk) {
  guiManager manager;
  auto* victim = new Probe(1, 0, 0, 1.0f);
  auto* killer = new Probe(2, 0, 0, 2.0f);
  manager.addObject(victim);
  manager.addObject(killer);
  m_pointer->press(5, 5);
  frame(manager);
  // The top widget deletes itself and the one below it from its own click.
  killer->onPressed = [&manager] {
    manager.deleteObject(2);
    manager.deleteObject(1);
    manager.addObject(new Probe(3, 40, 40));
  };
  m_pointer->release();
  // The clicked id is still reported although the click deleted its widget.
  EXPECT_EQ(frame(manager), 2);
  const Log log = take();
  // Exactly one entry each: neither widget is leaked or deleted twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), "2:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "1:deleted"), 1);
  ASSERT_EQ(manager.getObjects().size(), 1u);
  EXPECT_EQ(manager.getObjects()[0]->m_id, 3);

  // clear() from an update walk.
  auto* clearer = new Probe(4, 0, 0, 9.0f);
  clearer->onUpdate = [&manager] { manager.clear(); };
  manager.addObject(clearer);
  frame(manager);
  EXPECT_TRUE(manager.getObjects().empty());
}

TEST_F(GuiManagerTest, DeletingByObjectTakesThatWidgetEvenWhenItsIdIsShared) {
  guiManager manager;
  auto* first = new Probe(5, 0, 0, 1.0f);
  auto* second = new Probe(5, 20, 0, 2.0f);
  manager.addObject(first);
  manager.addObject(second);
  take();
  manager.deleteObject(second);
  EXPECT_EQ(take(), Log{"5:deleted"});
  ASSERT_EQ(manager.getObjects().size(), 1u);
  EXPECT_EQ(manager.getObjects()[0], first);
  // Not held (any more): left alone.
  Probe stranger(6, 0, 0);
  // The stranger lives on the stack, so deleting it would be undefined behaviour.
  manager.deleteObject(&stranger);
  EXPECT_EQ(manager.getObjects().size(), 1u);
  take();
}

TEST_F(GuiManagerTest, ACallbackMayDeleteTheManagerItself) {
  auto* manager = new guiManager;
  auto* probe = new Probe(1, 0, 0, 1.0f);
  manager->addObject(new Probe(2, 50, 50, 0.5f));
  manager->addObject(probe);
  // The closure dies with the probe, so it touches nothing after the delete.
  probe->onPressed = [slot = &manager] {
    // The address is copied to a local and the test's pointer cleared first, because slot is
    // stored in the closure that the delete destroys.
    guiManager* doomed = *slot;
    *slot = nullptr;
    delete doomed;
  };
  m_pointer->press(5, 5);
  beginPointerButtonsFrame();
  // The callback returns into an update() whose manager is gone, so the walk has to end without
  // touching its members. The null argument means that no over flag is wanted.
  manager->update(0.016f, nullptr);
  EXPECT_EQ(manager, nullptr);
  const Log log = take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "1:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "2:deleted"), 1);
}

TEST_F(GuiManagerTest, HideForgetsThePointerSoAHeldButtonPressesAgain) {
  guiManager manager;
  manager.addObject(new Probe(1, 0, 0));
  m_pointer->press(5, 5);
  frame(manager);
  take();
  manager.notifyHide();
  EXPECT_FALSE(manager.isPointerDown());
  frame(manager);  // still held: after the hide this is a new press
  EXPECT_EQ(take(), (Log{"1:hover", "1:drag", "1:pressed(1)"}));

  Engine::cVector2 origin(7, 8);
  manager.setOriginAll(origin);
  manager.setColorAll(0x11223344u);
  EXPECT_EQ(manager.getObject(1)->getOrigin().x, 7.0f);
  EXPECT_EQ(manager.getObject(1)->m_color, 0x11223344u);
}

}  // namespace
