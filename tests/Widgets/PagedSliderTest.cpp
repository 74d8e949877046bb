// The paged slider and its parts, driven by scripted pointer input through
// the real input service: when a release turns the page, when it settles
// back, what counts as a tap, the grid layout, the page dots, and item
// buttons that stay clickable after the pages moved.
#include <string>
#include <vector>

#include "GameWidgetFixture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/widgets/guiButton.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cSlidePage.h"
#include "Widgets/cSlider.h"
#include "Widgets/cSliderCompositor.h"

namespace {

using slidertest::child;
constexpr float kDt = 1.0f / 60.0f;

class SlidePageTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    m_page.m_speed = 3000.0f;
    m_page.m_dragThreshold = 100.0f;
    m_page.m_pageWidth = 960;
    m_page.m_pageCount = 3;
    m_page.m_currentPage = 1;
    step();  // the pointer button is tracked from here on
  }
  bool step() {
    beginFrame();
    return m_page.update(kDt);
  }
  // Press at x, hold one frame (the drag starts there), move by dx, hold.
  void drag(int x, int dx) {
    m_pointer->press(x, 300);
    step();
    step();
    m_pointer->moveTo(x + dx, 300);
    step();
  }
  void settle() {
    for (int i = 0; i < 120; ++i) step();
  }
  cSlidePage m_page;
};

TEST_F(SlidePageTest, ReleaseTurnsOnlyBeyondTheThreshold) {
  struct Row {
    int dx;
    std::int32_t page;
  };
  // Dragging left shows the next page, right the previous one; exactly the
  // threshold settles back.
  const Row rows[] = {{-101, 2}, {-100, 1}, {101, 0}, {100, 1}, {-20, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dx);
    m_page.m_currentPage = 1;
    drag(500, row.dx);
    EXPECT_FLOAT_EQ(m_page.m_offset, float(row.dx));
    m_pointer->release();
    step();
    settle();
    EXPECT_EQ(m_page.m_currentPage, row.page);
    EXPECT_FLOAT_EQ(m_page.m_offset, 0.0f);
  }
}

TEST_F(SlidePageTest, DragOfExactlyOnePageWidthKeepsThePage) {
  drag(980, -960);
  EXPECT_EQ(m_page.m_currentPage, 1);
  EXPECT_FLOAT_EQ(m_page.m_offset, -960.0f);
  // One pixel more: the next page, held at the same spot of the content.
  m_pointer->moveTo(19, 300);
  step();
  EXPECT_EQ(m_page.m_currentPage, 2);
  EXPECT_FLOAT_EQ(m_page.m_offset, -1.0f);
  m_pointer->release();
  step();
}

TEST_F(SlidePageTest, PointerJumpAcrossSeveralPagesStopsAtTheEnds) {
  m_page.m_pageCount = 5;
  m_page.m_currentPage = 3;
  drag(3000, -2900);  // three pages to the left, only one left to show
  EXPECT_EQ(m_page.m_currentPage, 4);
  m_pointer->moveTo(3000 + 4000, 300);  // far to the right
  step();
  EXPECT_GE(m_page.m_currentPage, 0);
  EXPECT_LE(m_page.m_currentPage, 4);
  m_pointer->moveTo(-20000, 300);
  step();
  EXPECT_EQ(m_page.m_currentPage, 4);
  m_pointer->release();
  step();
  settle();
  EXPECT_GE(m_page.m_currentPage, 0);
  EXPECT_LE(m_page.m_currentPage, 4);
}

TEST_F(SlidePageTest, QuickReleaseNearRestIsATap) {
  // At 3000 px/s and 60 updates a second the release frame's settle step is
  // 50 px, and what is left must be under 2 px.
  struct Row {
    int dx;
    bool tap;
  };
  const Row rows[] = {{0, true}, {51, true}, {-51, true}, {53, false}, {-53, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dx);
    m_page.m_currentPage = 0;
    m_page.m_pageCount = 1;  // no page to turn to either way
    drag(400, row.dx);
    EXPECT_FALSE(m_page.wasTapped(nullptr));
    m_pointer->release();
    step();
    Engine::cVector2 where;
    EXPECT_EQ(m_page.wasTapped(&where), row.tap);
    EXPECT_FLOAT_EQ(where.x, float(400 + row.dx));
    step();
    EXPECT_FALSE(m_page.wasTapped(nullptr));  // only in the release frame
    settle();
  }
}

TEST_F(SlidePageTest, GrabbingDuringATurnReportsMovement) {
  drag(500, -300);
  m_pointer->release();
  step();
  EXPECT_EQ(m_page.getTurn(), cSlidePage::kTurnNext);
  // Grab it again mid-turn: dragging with a turn pending.
  m_pointer->press(500, 300);
  step();
  EXPECT_TRUE(step());
  m_pointer->release();
  step();
  settle();
  EXPECT_EQ(m_page.m_currentPage, 2);
}

class SliderTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    m_doc = layout("slider.xml");
    m_slider = std::make_unique<cSlider>(nullptr);
    m_slider->load(child(*m_doc, "grid"));
  }
  void TearDown() override {
    m_slider.reset();
    m_manager.clear();
    slidertest::GameWidgetFixture::TearDown();
  }
  guiButton* addButton(std::int32_t id) {
    auto* b = new guiButton(id, child(*m_doc, "item"));
    m_manager.addObject(b);
    m_slider->addItem(b);
    return b;
  }
  // The screen's frame: its manager first, then the slider.
  std::int32_t step() {
    beginFrame();
    const std::int32_t clicked = m_manager.update(kDt, nullptr);
    m_slider->update(kDt);
    return clicked;
  }
  std::int32_t click(int x, int y) {
    m_pointer->press(x, y);
    std::int32_t id = step();
    m_pointer->release();
    id = id ? id : step();
    return id;
  }
  // Screen place of an item: position plus origin.
  static Engine::cVector2 placeOf(guiObject* o) { return o->getPosition() + o->getOrigin(); }

  std::unique_ptr<Engine::cXML> m_doc;
  guiManager m_manager;
  std::unique_ptr<cSlider> m_slider;
};

TEST_F(SliderTest, VisibleItemsFillCellsAndHiddenOnesTakeNone) {
  std::vector<guiButton*> items;
  for (int id = 1; id <= 5; ++id) items.push_back(addButton(id));
  items[1]->m_visible = false;
  m_slider->load(child(*m_doc, "grid"));
  // load counts every item: 5 in cells of 2.
  EXPECT_EQ(m_slider->getSlidePage()->m_pageCount, 3);
  m_slider->layoutItems();
  // The layout counts only the visible four.
  EXPECT_EQ(m_slider->getSlidePage()->m_pageCount, 2);
  EXPECT_EQ(m_slider->getPageMarker()->m_pageCount, 2);
  EXPECT_EQ(items[0]->getPosition(), Engine::cVector2(50, 40));
  EXPECT_EQ(items[2]->getPosition(), Engine::cVector2(150, 40));
  EXPECT_EQ(items[3]->getPosition(), Engine::cVector2(960 + 50, 40));
  EXPECT_EQ(items[4]->getPosition(), Engine::cVector2(960 + 150, 40));
}

TEST_F(SliderTest, LoadGivesTheSlidePageItsDefaults) {
  // "grid" sets none of speed, threshold or anchor: 3000 px/s, 100 px.
  const cSlidePage* page = m_slider->getSlidePage();
  EXPECT_FLOAT_EQ(page->m_speed, 3000.0f);
  EXPECT_FLOAT_EQ(page->m_dragThreshold, 100.0f);
  EXPECT_EQ(page->m_pageWidth, 960);
  m_slider->load(child(*m_doc, "no_cells"));  // no "page_width" either: the screen's width
  EXPECT_EQ(m_slider->getSlidePage()->m_pageWidth, gfxRenderer::screenWidth());
}

TEST_F(SliderTest, ColumnsOrRowsOfZeroCountAsOne) {
  for (int id = 1; id <= 3; ++id) addButton(id);
  m_slider->load(child(*m_doc, "no_cells"));
  EXPECT_EQ(m_slider->getColumns(), 1);
  EXPECT_EQ(m_slider->getRows(), 1);
  m_slider->layoutItems();
  EXPECT_EQ(m_slider->getSlidePage()->m_pageCount, 3);
  EXPECT_NE(m_log.find("(WW) cSlider: icons_scheme 0 x 0"), std::string::npos);
}

TEST_F(SliderTest, EmptySliderDrawsNoDotsAndNeverTurns) {
  m_slider->layoutItems();
  EXPECT_EQ(m_slider->getSlidePage()->m_pageCount, 0);
  EXPECT_EQ(m_slider->getSlidePage()->m_currentPage, -1);
  step();
  m_pointer->press(800, 300);
  step();
  step();
  m_pointer->moveTo(100, 300);
  step();
  m_pointer->release();
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(m_slider->getSlidePage()->m_currentPage, -1);
  EXPECT_FLOAT_EQ(m_slider->getSlidePage()->m_offset, 0.0f);
  // Far to the right: still no page.
  m_pointer->press(100, 300);
  step();
  step();
  m_pointer->moveTo(3000, 300);
  step();
  EXPECT_EQ(m_slider->getSlidePage()->m_currentPage, -1);
  m_pointer->release();
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(m_slider->getSlidePage()->m_currentPage, -1);
  EXPECT_FLOAT_EQ(m_slider->getSlidePage()->m_offset, 0.0f);
  device().clearCalls();
  m_slider->draw();
  m_renderer->flush();
  EXPECT_EQ(callsOf(pf::gfx::CallKind::DrawIndexedPrimitiveUP).size(), 0u);
}

TEST_F(SliderTest, ItemButtonsStayClickableOnEveryPage) {
  std::vector<guiButton*> items;
  for (int id = 1; id <= 5; ++id) items.push_back(addButton(id));
  m_slider->load(child(*m_doc, "grid"));
  m_slider->layoutItems();
  step();
  // Page 0: the first item sits at (50, 40).
  EXPECT_EQ(click(60, 50), 1);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    m_pointer->press(800, 300);
    step();
    step();
    m_pointer->moveTo(500, 300);
    step();
    m_pointer->release();
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(m_slider->getSlidePage()->m_currentPage, page);
    EXPECT_EQ(m_slider->getPageMarker()->m_currentPage, page);
    // The page's first item has come to the first cell.
    guiButton* first = items[std::size_t(page) * 2];
    EXPECT_EQ(placeOf(first), Engine::cVector2(50, 40));
    EXPECT_EQ(click(60, 50), first->m_id);
  }
}

TEST_F(SliderTest, CurrentPageChosenBeforeTheFirstUpdateShowsThatPage) {
  std::vector<guiButton*> items;
  for (int id = 1; id <= 6; ++id) items.push_back(addButton(id));
  m_slider->load(child(*m_doc, "grid"));
  m_slider->setCurrentPage(2);
  m_slider->layoutItems();
  step();
  EXPECT_EQ(placeOf(items[4]), Engine::cVector2(50, 40));
  EXPECT_EQ(placeOf(items[0]), Engine::cVector2(50 - 2 * 960, 40));
}

class PageMarkerTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    m_doc = layout("slider.xml");
  }
  // Left edge and first texture coordinate of every dot drawn.
  std::vector<std::pair<float, float>> dots(cPageMarker& marker) {
    device().clearCalls();
    marker.draw();
    m_renderer->flush();
    std::vector<std::pair<float, float>> out;
    for (const auto& call : callsOf(pf::gfx::CallKind::DrawIndexedPrimitiveUP)) {
      const auto* v = reinterpret_cast<const gfxVertex*>(call.vertices.data());
      for (std::size_t i = 0; i + 3 < call.vertices.size() / sizeof(gfxVertex); i += 4)
        out.push_back({v[i].x, v[i].u});
    }
    return out;
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(PageMarkerTest, DotsAreCentredOnTheBaseWithTheCurrentPageInFrameZero) {
  cPageMarker marker(child(*m_doc, "grid"));
  // Placed by the row rule: (960 + 40) / 2, as the page count is 0 when built.
  EXPECT_EQ(marker.getBasePosition(), Engine::cVector2(500, 600));
  marker.m_pageCount = 1;
  EXPECT_TRUE(dots(marker).empty());
  marker.m_pageCount = 2;
  marker.m_currentPage = 1;
  auto two = dots(marker);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FLOAT_EQ(two[0].first, 500 - 20 - 4);  // hotspot 4
  EXPECT_FLOAT_EQ(two[1].first, 500 + 20 - 4);
  EXPECT_GT(two[0].second, two[1].second);  // frame 1, then frame 0
  // No current page (an empty slider): every dot in frame 1.
  marker.m_pageCount = 3;
  marker.m_currentPage = -1;
  auto none = dots(marker);
  ASSERT_EQ(none.size(), 3u);
  EXPECT_FLOAT_EQ(none[0].second, none[1].second);
  EXPECT_FLOAT_EQ(none[1].second, none[2].second);
  EXPECT_FLOAT_EQ(none[0].second, two[0].second);
}

TEST_F(PageMarkerTest, PictureWithItsOwnPlaceOrNoPicture) {
  cPageMarker placed(child(*m_doc, "placed"));
  EXPECT_EQ(placed.getBasePosition(), Engine::cVector2(300, 200));
  cPageMarker bare(child(*m_doc, "item"));
  EXPECT_EQ(bare.getPicture(), nullptr);
  bare.m_pageCount = 4;
  EXPECT_TRUE(dots(bare).empty());
}


TEST_F(SliderTest, RemovedItemsBringACurrentPagePastTheEndBackToTheLastPage) {
  std::vector<guiButton*> items;
  for (int id = 1; id <= 5; ++id) items.push_back(addButton(id));
  m_slider->load(child(*m_doc, "grid"));
  m_slider->layoutItems();
  ASSERT_EQ(m_slider->getSlidePage()->m_pageCount, 3);
  m_slider->getSlidePage()->m_currentPage = 2;
  for (int i = 2; i < 5; ++i) m_slider->removeItem(items[std::size_t(i)]);
  m_slider->layoutItems();
  EXPECT_EQ(m_slider->getSlidePage()->m_pageCount, 1);
  EXPECT_EQ(m_slider->getSlidePage()->m_currentPage, 0);
  EXPECT_EQ(m_slider->getPageMarker()->m_currentPage, 0);
  // A compositor handed no slider does nothing.
  cSliderCompositor().layoutItems(nullptr);
}

}  // namespace
