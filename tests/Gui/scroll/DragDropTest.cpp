// Drag classification of the extended list and of the stand-alone
// classifier: distance threshold, direction sectors, item and scroll drags,
// nearest and drop items, all through scripted pointer sequences.
#include <cmath>

#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/DragSector.h"
#include "Gui/scroll/cFlickScroll.h"
#include "Gui/scroll/cVerticalHorizontalDragAdnDropBase.h"
#include "Gui/scroll/guiExtendedList.h"
#include "Gui/scroll/guiScrollButton.h"
#include "Gui/scroll/guiSlider.h"
#include "ScrollFixture.h"

namespace {

using scrolltest::item;
using scrolltest::ScrollFixture;

constexpr float kDeg = 0.017453292f;

TEST(DragSectorTest, UnsignedAnglesAgainstTheReferenceAxis) {
  const Engine::cVector2 q(100.0f, 100.0f);
  struct Case {
    float dx, dy, start, end;
    bool inside;
  };
  const float up30x = -30.0f * std::cos(30.0f * kDeg), up30y = -30.0f * std::sin(30.0f * kDeg);
  const Case cases[] = {
      {0, 30, 45, 135, true},    // down
      {0, -30, 45, 135, true},   // up: the angle is unsigned
      {-30, 0, 45, 135, false},  // left
      {30, 0, 45, 135, false},   // right
      {0, 30, 225, 315, true},   // against the negative x axis
      {-30, 0, 225, 315, false},
      {up30x, up30y, 190, 240, true},  // up and left, 30 degrees above the horizontal
      {30, 0, 0, 90, false},           // exactly on the start bound: outside
      {-30, 0, 90, 180, false},        // exactly on the end bound: outside
      {0, 0, 0, 90, false},            // no movement: angle 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isDragInSector(q + Engine::cVector2(c.dx, c.dy), q, c.start * kDeg, c.end * kDeg),
              c.inside)
        << c.dx << "," << c.dy << " in " << c.start << ".." << c.end;
  }
}

class ClassifierTest : public ScrollFixture {
 protected:
  // Press at (200, 200), move by (dx, dy), one update each.
  int classify(const std::string& attrs, float dx, float dy) {
    cVerticalHorizontalDragAdnDropBase c(parse("<d " + attrs + "/>"));
    m_pointer->press(200, 200);
    beginPointerButtonsFrame();
    c.update(0.016f);
    m_pointer->moveTo(int(std::lround(200 + dx)), int(std::lround(200 + dy)));
    beginPointerButtonsFrame();
    c.update(0.016f);
    const int state = c.getDragState();
    m_pointer->release();
    beginPointerButtonsFrame();
    c.update(0.016f);
    EXPECT_EQ(c.getDragState(), 0);
    EXPECT_EQ(c.m_lastPoint, Engine::cVector2(0.0f, 0.0f));
    return state;
  }
};

TEST_F(ClassifierTest, DirectionAndDistanceDecideTheState) {
  const std::string vertical =
      "sector_start=\"45\" sector_end=\"135\" distance_to_change_list_state=\"20\"";
  const std::string flipped =
      "sector_start=\"225\" sector_end=\"315\" distance_to_change_list_state=\"20\"";
  EXPECT_EQ(classify(vertical, 0, 30), 2);
  EXPECT_EQ(classify(vertical, -30, 0), 1);
  EXPECT_EQ(classify(vertical, 0, 15), 0);
  EXPECT_EQ(classify(flipped, 0, 30), 2);
  EXPECT_EQ(classify(flipped, -30, 0), 1);
  EXPECT_EQ(classify("sector_start=\"190\" sector_end=\"240\" distance_to_change_list_state=\"20\"",
                     -26, -15),
            2);
}

TEST_F(ClassifierTest, FirstDeltaIsTheWholeMoveSinceThePress) {
  cVerticalHorizontalDragAdnDropBase c(
      parse("<d sector_start=\"45\" sector_end=\"135\" distance_to_change_list_state=\"20\"/>"));
  EXPECT_FLOAT_EQ(c.m_sectorEnd, 135 * kDeg);
  auto tick = [&] {
    beginPointerButtonsFrame();
    c.update(0.0f);
  };
  m_pointer->press(200, 200);
  tick();
  m_pointer->moveTo(200, 230);
  tick();  // decided
  m_pointer->moveTo(200, 240);
  tick();
  EXPECT_EQ(c.getDragDelta(), Engine::cVector2(0.0f, 40.0f));
  m_pointer->moveTo(205, 240);
  tick();
  EXPECT_EQ(c.getDragDelta(), Engine::cVector2(5.0f, 0.0f));
  m_pointer->release();
  tick();
  EXPECT_EQ(c.getDragState(), 0);
  EXPECT_EQ(c.getDragDelta(), Engine::cVector2(5.0f, 0.0f));  // kept while up
  cVerticalHorizontalDragAdnDropBase none(nullptr);
  EXPECT_EQ(none.m_distanceToChangeListState, 0.0f);
}

// An item that, like a button, clicks only when released on.
class ReleaseItem : public guiListItem {
 public:
  explicit ReleaseItem(std::int32_t id)
      : guiListItem(new scrolltest::Tag(id), Engine::cVector2(200.0f, 100.0f)) {}
  bool setPressed(bool down) override { return !down; }
};

class ExtendedListTest : public ScrollFixture {
 protected:
  guiExtendedList* makeList(int count) {
    auto* list = new guiExtendedList(9, load("list_extended.xml"));
    m_parent.addObject(list);
    for (int i = 0; i < count; ++i) list->addItem(new ReleaseItem(i + 1));
    return list;
  }
  // Press at (x, y), then move to (x + dx, y + dy): the decided state.
  int dragFrom(guiExtendedList* list, int x, int y, int dx, int dy) {
    m_pointer->press(x, y);
    step();
    m_pointer->moveTo(x + dx, y + dy);
    step();
    return list->getDragState();
  }
  // Releases, lets any coasting run out and scrolls back to the top.
  void release(guiExtendedList* list) {
    m_pointer->release();
    step();
    EXPECT_EQ(list->getDragState(), 0);
    for (int i = 0; i < 300 && list->getSlider()->getFlick()->getSpeed() > 0.0f; ++i) step();
    list->getSlider()->setSliderValue(0.0f);
    step();
  }
};

TEST_F(ExtendedListTest, ItemDragScrollDragOrNothing) {
  guiExtendedList* list = makeList(10);
  EXPECT_FLOAT_EQ(list->getSectorStart(), 45 * kDeg);
  EXPECT_EQ(list->getDistanceToDrop(), 50.0f);
  EXPECT_TRUE(list->hitTest(Engine::cVector2(100.0f, 50.0f)));
  EXPECT_FALSE(list->hitTest(Engine::cVector2(300.0f, 50.0f)));
  list->m_selected = 1;  // item 1 spans y 149 .. 248 on screen

  EXPECT_EQ(dragFrom(list, 150, 220, 0, -15), 0);  // not far enough
  release(list);
  EXPECT_EQ(dragFrom(list, 150, 220, 0, -25), 1);  // up, still over the selected item
  m_pointer->moveTo(600, 600);
  step();
  EXPECT_EQ(list->getDragState(), 1);  // held until the release
  release(list);
  EXPECT_EQ(dragFrom(list, 150, 220, 25, 0), 2);  // sideways, inside the list
  release(list);
  list->m_selected = 7;  // not under the pointer: a vertical drag scrolls
  EXPECT_EQ(dragFrom(list, 150, 220, 0, -25), 2);
  release(list);
  list->m_selected = 42;  // names no item
  EXPECT_EQ(dragFrom(list, 150, 220, 0, -25), 2);
  release(list);

  // With everything visible the slider is hidden: a sideways drag stays undecided.
  for (int i = 0; i < 7; ++i) list->removeItem(list->getItem(0));
  list->m_selected = -1;
  EXPECT_FALSE(list->getSlider()->m_visible);
  EXPECT_EQ(dragFrom(list, 150, 220, 25, 0), 0);
  release(list);
}

TEST_F(ExtendedListTest, ScrollDragMovesTheSliderWithThePointerAndDoesNotCoast) {
  guiExtendedList* list = makeList(10);
  ASSERT_EQ(dragFrom(list, 150, 120, 25, 0), 2);
  // The slider's track runs from y = 50 to 400 for the range 0 .. 6.5.
  m_pointer->moveTo(175, 190);
  step();
  EXPECT_FLOAT_EQ(list->getScroll(), 140.0f * 6.5f / 350.0f);
  m_pointer->moveTo(175, 120);
  step();
  const float atRelease = list->getScroll();
  EXPECT_FLOAT_EQ(atRelease, 70.0f * 6.5f / 350.0f);
  m_pointer->release();
  step();
  for (int i = 0; i < 30; ++i) step();
  EXPECT_FLOAT_EQ(list->getScroll(), atRelease);
}

TEST_F(ExtendedListTest, HeldArrowRepeatsAtThePlainListsPace) {
  // Controls are updated once per frame, also while the button is held.
  guiExtendedList* ext = makeList(10);
  m_pointer->press(355, 455);  // the extended list's right arrow
  for (int f = 0; f < 19; ++f) step(0.0625f);
  m_pointer->release();
  step(0.0625f);
  EXPECT_FLOAT_EQ(ext->getScroll(), 4.0f);  // press, then 0.6875 s, 0.875 s, 1.0625 s
}

TEST_F(ExtendedListTest, NearestAndDropItems) {
  guiExtendedList* list = makeList(0);
  const Engine::cVector2 size(200.0f, 100.0f);
  EXPECT_EQ(list->findNearestItem(Engine::cVector2(0.0f, 0.0f), size), -1);
  EXPECT_EQ(list->findDropItem(Engine::cVector2(0.0f, 0.0f), size), -1);
  list->addItem(item(1));
  list->addItem(item(2));
  // Centres at (200, 99) and (200, 199).
  EXPECT_EQ(list->findNearestItem(Engine::cVector2(200.0f, 149.0f), size), 0);  // a tie
  EXPECT_EQ(list->findNearestItem(Engine::cVector2(200.0f, 150.0f), size), 1);
  EXPECT_EQ(list->findDropItem(Engine::cVector2(250.0f, 99.0f), size), -1);  // exactly 50
  EXPECT_EQ(list->findDropItem(Engine::cVector2(249.0f, 99.0f), size), 0);
  EXPECT_EQ(list->findDropItem(Engine::cVector2(200.0f, 240.0f), size), 1);
}

}  // namespace
