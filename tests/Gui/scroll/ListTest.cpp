// The scrolling list: ranges and overflow, layout, arrow repeat timing,
// selection by taps and across removals, and callbacks that remove or delete
// items (or the list) while the list walks them.
#include <cmath>
#include <functional>

#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/cFlickScroll.h"
#include "Gui/scroll/guiScrollButton.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiImage.h"
#include "ScrollFixture.h"

namespace {

using scrolltest::item;
using scrolltest::ScrollFixture;
using scrolltest::Tag;

class ListTest : public ScrollFixture {
 protected:
  // The vertical list of the fixture (200 x 350 at (100, 50), items 100 apart)
  // in the parent manager, with count items of ids 1, 2, ...
  guiList* makeList(int count, const char* file = "list_vertical.xml") {
    auto* list = new guiList(9, load(file));
    m_parent.addObject(list);
    for (int i = 0; i < count; ++i) list->addItem(item(i + 1));
    return list;
  }
  // Screen y of the middle of item i at the current scroll value.
  static int middleOf(guiList* list, int i) {
    return int(50.0f + list->getItemOffset(i).y + 50.0f);
  }
};

TEST_F(ListTest, ConstructionReadsTheLayout) {
  guiList* list = makeList(0);
  EXPECT_TRUE(list->isVertical());
  EXPECT_EQ(list->getItemOffsetPixels(), 100u);
  EXPECT_EQ(list->getScissorRect(), cRect(100, 50, 200, 350));
  ASSERT_NE(list->getSelectionImage(), nullptr);
  // Background, slider and the two arrows, in that order of ids.
  const auto& controls = list->getControls().getObjects();
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_NE(dynamic_cast<guiImage*>(controls[0]), nullptr);
  EXPECT_EQ(controls[1], list->getSlider());
  EXPECT_EQ(controls[2]->m_id, 1);
  EXPECT_EQ(controls[3]->m_id, 2);
  // Never touched by items: the slider keeps its XML range and stays visible.
  EXPECT_TRUE(list->getSlider()->m_visible);
  EXPECT_EQ(list->getSlider()->getMax(), 3.0f);
  EXPECT_FALSE(list->hitTest(Engine::cVector2(150.0f, 100.0f)));
  EXPECT_EQ(list->update(0.016f), 9);
}

TEST_F(ListTest, SliderRangeFollowsTheOverflow) {
  struct Case {
    int count;
    bool visible;
    float max;
    float overflow;
  };
  // View 350, items 100 apart.
  const Case cases[] = {
      {0, false, 0, 0}, {3, false, 0, 0}, {4, true, 0.5f, 50}, {10, true, 6.5f, 650}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    m_parent.clear();
    guiList* list = makeList(c.count);
    list->getSlider()->setSliderValue(2.0f);
    list->updateSlider();
    EXPECT_EQ(list->getSlider()->m_visible, c.visible);
    if (c.visible) {
      EXPECT_FLOAT_EQ(list->getSlider()->getMax(), c.max);
      EXPECT_FLOAT_EQ(list->getSlider()->m_pixelOverflow, c.overflow);
    } else {
      EXPECT_EQ(list->getSlider()->getSliderValue(), 0.0f);
    }
  }
  // Items filling the view exactly: hidden, value 0.
  m_parent.clear();
  guiList* exact =
      new guiList(9, parse("<l vertical=\"1\" extents=\"10,300\" item_offset=\"100\">"
                           "<slider><button vertical=\"1\" length=\"300\"/></slider></l>"));
  m_parent.addObject(exact);
  for (int i = 0; i < 3; ++i) exact->addItem(item(i + 1));
  EXPECT_FALSE(exact->getSlider()->m_visible);
}

TEST_F(ListTest, ItemsAreLaidOutOnePixelBeforeTheirPlace) {
  guiList* list = makeList(10);
  list->getSlider()->setSliderValue(6.5f);
  step();
  EXPECT_FLOAT_EQ(list->getScroll(), 6.5f);
  EXPECT_EQ(list->getItem(9)->getPosition(), Engine::cVector2(0.0f, 249.0f));
  EXPECT_EQ(list->getItem(0)->getPosition(), Engine::cVector2(0.0f, -651.0f));
  EXPECT_EQ(list->getItem(0)->getOrigin(), Engine::cVector2(100.0f, 50.0f));
  EXPECT_EQ(list->getItem(-1), nullptr);
  EXPECT_EQ(list->getItem(10), nullptr);
  // Moving the list moves the items, controls and scissor rectangle.
  list->setOrigin(Engine::cVector2(10.0f, 20.0f));
  EXPECT_EQ(list->getItem(0)->getOrigin(), Engine::cVector2(110.0f, 70.0f));
  EXPECT_EQ(list->getSlider()->getOrigin(), Engine::cVector2(110.0f, 70.0f));
  EXPECT_EQ(list->getScissorRect(), cRect(110, 70, 200, 350));
  // Drawing clips the items and draws the controls (slider visible).
  m_renderer->beginFrame();
  list->m_selected = 2;
  list->draw();
  m_renderer->endFrame();
  EXPECT_EQ(list->getSelectionImage()->getOrigin(),
            Engine::cVector2(110.0f, 70.0f) + list->getItemOffset(2));
}

TEST_F(ListTest, TapSelectsDragScrollsPixelForPixel) {
  guiList* list = makeList(10);
  // A tap on item 1.
  m_pointer->press(150, middleOf(list, 1));
  step();
  m_pointer->release();
  step();
  EXPECT_EQ(list->m_selected, 1);
  EXPECT_EQ(list->m_lastClickedId, 2);

  // Drag the content up by 50 pixels, then hold still and release: the list
  // moved by half an item, and the release is a tap on the item under it.
  m_pointer->press(150, 300);
  step();
  for (int y = 290; y >= 250; y -= 10) {
    m_pointer->moveTo(150, y);
    step();
  }
  EXPECT_FLOAT_EQ(list->getScroll(), 0.5f);
  step();  // still
  m_pointer->release();
  step();
  EXPECT_FLOAT_EQ(list->getScroll(), 0.5f);
  EXPECT_TRUE(list->getSlider()->m_tapAllowed);

  // A fast drag released while moving coasts on and selects nothing at the
  // release (a list item clicks on the press too, where the drag starts).
  m_pointer->press(150, 300);
  step();
  EXPECT_EQ(list->m_selected, 3);
  list->m_selected = -1;
  m_pointer->moveTo(150, 280);
  step();
  m_pointer->moveTo(150, 260);
  step();
  const float atRelease = list->getScroll();
  m_pointer->release();
  step();
  EXPECT_EQ(list->m_lastClickedId, 4);  // the item under the pointer clicked...
  EXPECT_EQ(list->m_selected, -1);      // ...but a release while moving is no tap
  for (int i = 0; i < 5; ++i) step();
  EXPECT_GT(list->getScroll(), atRelease);
  for (int i = 0; i < 200; ++i) step();
  EXPECT_LE(list->getScroll(), 6.5f);
}

TEST_F(ListTest, SetSliderValueLeavesTheFlickStepAlone) {
  guiList* list = makeList(10);
  list->m_selected = 2;
  list->scrollToSelected();
  // The frame in which a drag starts keeps the scroller's own step (0), so
  // the value does not move by the requested value taken as pixels.
  m_pointer->press(150, 200);
  step();
  EXPECT_FLOAT_EQ(list->getScroll(), 2.0f);
  m_pointer->release();
  step();
  EXPECT_FLOAT_EQ(list->getScroll(), 2.0f);
}

TEST_F(ListTest, ArrowsStepOnPressAndRepeatWhileHeld) {
  guiList* list = makeList(10);
  // Left arrow at value 0: stays 0, still laid out.
  m_pointer->press(355, 15);
  step();
  m_pointer->release();
  step();
  EXPECT_EQ(list->getScroll(), 0.0f);

  // Right arrow ("time" 0.5, "time2" 0.125) held with 1/16 s frames.
  const float dt = 0.0625f;
  m_pointer->press(355, 455);
  std::vector<int> stepFrames;
  float last = list->getScroll();
  for (int f = 1; f <= 19; ++f) {
    step(dt);
    if (list->getScroll() != last) stepFrames.push_back(f);
    last = list->getScroll();
  }
  // The press, then once more than 0.625 s is held, then every 0.1875 s.
  EXPECT_EQ(stepFrames, (std::vector<int>{1, 12, 15, 18}));
  EXPECT_FLOAT_EQ(list->getScroll(), 4.0f);

  // Leaving the arrow with the button held stops the repeat.
  m_pointer->moveTo(600, 600);
  for (int f = 0; f < 10; ++f) step(dt);
  EXPECT_FLOAT_EQ(list->getScroll(), 4.0f);
  m_pointer->release();
  step(dt);
  auto* arrow = static_cast<guiScrollButton*>(list->getControls().getObject(2));
  EXPECT_FALSE(arrow->isArmed());

  // A hidden slider hides nothing of the arrows' input.
  for (int i = 0; i < 7; ++i) list->removeItem(list->getItem(0));
  EXPECT_FALSE(list->getSlider()->m_visible);
  m_pointer->press(355, 455);
  step();
  m_pointer->release();
  step();
  EXPECT_TRUE(list->getControls().getObject(2) != nullptr);
}

TEST_F(ListTest, SelectionFollowsRemovals) {
  struct Case {
    int selected;
    int removed;
    int expected;
  };
  // Five items: the selection keeps its number. Below the removed item it
  // stays on its item; at or above it, it passes to the next item, and past
  // the new end to the new last.
  const Case cases[] = {{1, 3, 1}, {3, 1, 3},   {2, 2, 2}, {4, 4, 3},
                        {4, 0, 3}, {-1, 0, -1}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.selected << " minus " << c.removed);
    m_parent.clear();
    guiList* list = makeList(5);
    list->m_selected = c.selected;
    guiObject* kept =
        c.selected >= 0 && c.selected < c.removed ? list->getItem(c.selected) : nullptr;
    list->removeItem(list->getItem(c.removed));
    EXPECT_EQ(list->m_selected, c.expected);
    if (kept) {
      EXPECT_EQ(list->getItem(list->m_selected), kept);
    }
  }
  m_parent.clear();
  guiList* list = makeList(1);
  list->m_selected = 0;
  list->removeItem(list->getItem(0));
  EXPECT_EQ(list->m_selected, -1);
  Tag stranger(5);
  list->removeItem(&stranger);  // not in the list: ignored
  list->removeItem(nullptr);
  EXPECT_EQ(list->getItemCount(), 0);
}

TEST_F(ListTest, RemoveItemRemovesThatItemNotTheFirstWithItsId) {
  guiList* list = makeList(0);
  guiObject* a = item(7);
  guiObject* b = item(7);
  guiObject* c = item(8);
  list->addItem(a);
  list->addItem(b);
  list->addItem(c);
  list->removeItem(b);
  ASSERT_EQ(list->getItemCount(), 2);
  EXPECT_EQ(list->getItem(0), a);
  EXPECT_EQ(list->getItem(1), c);
  EXPECT_EQ(list->getItemsManager().getObjects().size(), 2u);
  EXPECT_EQ(list->findItem(7), a);
  EXPECT_EQ(a->m_id, 7);

  // A click on an id shared by two items selects the earlier one; id 0 never.
  list->addItem(item(0));
  m_pointer->press(150, middleOf(list, 2));  // the item with id 0
  step();
  m_pointer->release();
  step();
  EXPECT_EQ(list->m_selected, -1);
  list->clearItems();
  EXPECT_EQ(list->getItemCount(), 0);
  EXPECT_TRUE(list->getItemsManager().getObjects().empty());
  // Items added after clearing are laid out from their own positions.
  guiObject* fresh = item(3);
  fresh->setPosition(Engine::cVector2(5.0f, 7.0f));
  list->addItem(fresh);
  EXPECT_EQ(fresh->getPosition(), Engine::cVector2(5.0f, 6.0f));
}

TEST_F(ListTest, SortKeepsBasePositionsInPlace) {
  guiList* list = makeList(3);
  list->sortItems([](guiObject* x, guiObject* y) { return x->m_id > y->m_id; });
  EXPECT_EQ(list->getItem(0)->m_id, 3);
  EXPECT_EQ(list->getItem(0)->getPosition(), Engine::cVector2(0.0f, -1.0f));
}

// Items whose click removes items or deletes the list, during the list's walk.
class Callback : public guiListItem {
 public:
  Callback(std::int32_t id, std::function<void(Callback*)> onClick)
      : guiListItem(new Tag(id), Engine::cVector2(200.0f, 100.0f)), m_onClick(std::move(onClick)) {}
  bool setPressed(bool down) override {
    if (!down) m_onClick(this);
    return true;
  }
  std::function<void(Callback*)> m_onClick;
};

TEST_F(ListTest, CallbacksMayRemoveItemsOrDeleteTheList) {
  guiList* list = makeList(0);
  list->addItem(new Callback(1, [list](Callback* self) { list->removeItem(self); }));
  list->addItem(new Callback(2, [list](Callback*) { list->clearItems(); }));
  list->addItem(item(3));

  m_pointer->press(150, middleOf(list, 0));
  step();
  m_pointer->release();
  step();  // the clicked item removed itself
  EXPECT_EQ(list->getItemCount(), 2);
  EXPECT_EQ(list->getItem(0)->m_id, 2);

  m_pointer->press(150, middleOf(list, 0));
  step();
  m_pointer->release();
  step();
  EXPECT_EQ(list->getItemCount(), 0);
  EXPECT_EQ(list->m_selected, -1);

  list->addItem(new Callback(4, [this](Callback*) { m_parent.deleteObject(9); }));
  m_pointer->press(150, middleOf(list, 0));
  step();
  m_pointer->release();
  step();  // the list is gone; nothing of it may be touched afterwards
  EXPECT_EQ(m_parent.getObject(9), nullptr);
  step();
}

TEST_F(ListTest, DegenerateLayoutIsClampedWithWarnings) {
  auto* list = new guiList(9, load("list_degenerate.xml"));
  m_parent.addObject(list);
  EXPECT_NE(m_log.find("(WW) guiList: extents height -350 is negative"), std::string::npos)
      << m_log;
  EXPECT_NE(m_log.find("(WW) guiList: item_offset -100 is negative"), std::string::npos);
  EXPECT_NE(m_log.find("(WW) guiSlider 'slider': track length -5"), std::string::npos);
  for (int i = 0; i < 4; ++i) list->addItem(item(i + 1));
  EXPECT_FALSE(list->getSlider()->m_visible);  // nothing to scroll, no division
  m_pointer->press(10, 10);
  step();
  m_pointer->moveTo(10, 0);
  step();
  m_pointer->release();
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(list->getScroll(), 0.0f);

  // No "slider" element at all: logged, and the list still works.
  auto* bare = new guiList(10, parse("<l item_offset=\"10\"/>"));
  m_parent.addObject(bare);
  EXPECT_NE(m_log.find("(WW) guiList: the 'slider' element is missing"), std::string::npos);
  bare->addItem(item(1));
  step();
}

}  // namespace
