// The tabbed control: selecting by name (and what the listener is told),
// selecting by releasing a tab button, what an inactive page draws, and whose
// clicks update passes on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../union/UnionTestSupport.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/panels/cTabbedControlBase.h"
#include "Gui/panels/cTabbedControlPageBase.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "PanelFixture.h"

namespace {

using paneltest::PanelFixture;

struct Listener {
  std::vector<int> told;
  void onActivePage(unsigned index, int) { told.push_back(static_cast<int>(index)); }
};

class TabbedControlTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    m_input = std::make_unique<uniontest::ScriptedInput>();
    forgetPointerButtons();
    beginPointerButtonsFrame();
    m_doc = paneltest::loadFixture("tabs.xml");
    m_control = std::make_unique<cTabbedControlBase>(1, paneltest::child(*m_doc, "control"));
    for (const char* name : {"a", "b", "c"}) {
      auto* page = new cTabbedControlPageBase(10 + int(m_pages.size()), m_control.get(), name);
      page->load(paneltest::child(*m_doc, (std::string("page_") + name).c_str()));
      m_control->addPage(page);
      m_pages.push_back(page);
    }
    m_control->m_activePageSignal.connect(&m_listener, &Listener::onActivePage);
  }
  void TearDown() override {
    m_control.reset();
    m_input.reset();
    forgetPointerButtons();
    PanelFixture::TearDown();
  }
  std::int32_t frame() {
    beginPointerButtonsFrame();
    return m_control->update(0.016f);
  }
  // A press and a release at that point, over two frames; the results of both.
  std::pair<std::int32_t, std::int32_t> click(float x, float y) {
    m_input->press(x, y);
    const std::int32_t down = frame();
    m_input->release();
    return {down, frame()};
  }
  std::vector<bool> activeFlags() const {
    std::vector<bool> out;
    for (auto* page : m_pages) out.push_back(page->isActive());
    return out;
  }
  guiButton* tabOf(cTabbedControlPageBase* page) {
    return dynamic_cast<guiButton*>(page->getTabManager()->getObject(page->getTabId()));
  }

  std::unique_ptr<uniontest::ScriptedInput> m_input;
  std::unique_ptr<Engine::cXML> m_doc;
  std::unique_ptr<cTabbedControlBase> m_control;
  std::vector<cTabbedControlPageBase*> m_pages;  // owned by the control
  Listener m_listener;
};

TEST_F(TabbedControlTest, SelectingByNameTellsTheListenerThePreviousPage) {
  EXPECT_FLOAT_EQ(m_control->m_depth, 5.0f);
  EXPECT_EQ(m_control->getActivePageIndex(), -1);
  struct Row {
    const char* name;
    std::vector<bool> active;
    int index;
    int told;  // the index active before the selection
  };
  const Row rows[] = {
      {"b", {false, true, false}, 1, -1}, {"c", {false, false, true}, 2, 1},
      {"c", {false, false, true}, 2, 2},  {"C", {false, false, false}, -1, 2},  // case counts
      {"a", {true, false, false}, 0, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    m_control->selectPage(row.name);
    EXPECT_EQ(activeFlags(), row.active);
    EXPECT_EQ(m_control->getActivePageIndex(), row.index);
    ASSERT_FALSE(m_listener.told.empty());
    EXPECT_EQ(m_listener.told.back(), row.told);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
      guiButton* tab = tabOf(m_pages[i]);
      ASSERT_NE(tab, nullptr);
      EXPECT_EQ(tab->getState(), row.active[i] ? 1 : 0) << "page " << i;
      // The page's own contents follow the page; the tab stays visible.
      EXPECT_TRUE(tab->m_visible);
    }
  }
  EXPECT_EQ(m_listener.told.size(), 5u);
}

TEST_F(TabbedControlTest, TabButtonLeavesTheContentsAndIsDrawnAfterThem) {
  cTabbedControlPageBase* a = m_pages[0];
  ASSERT_NE(a->getTabId(), 0);
  // The tab keeps its name and id but lives in the tab manager alone.
  EXPECT_EQ(a->getChildName(a->getTabId()), "tab_button");
  EXPECT_EQ(a->getChildManager()->getObject(a->getTabId()), nullptr);
  EXPECT_EQ(a->getTabManager()->getObjects().size(), 1u);

  m_control->selectPage("a");
  m_device->clearCalls();
  m_control->draw();
  const auto q = drawnQuads();
  // Control's close button; page a: "buy", then its tab; pages b and c: tabs only.
  ASSERT_EQ(q.size(), 5u);
  EXPECT_FLOAT_EQ(q[0].left, 370.0f);
  EXPECT_FLOAT_EQ(q[1].left, 100.0f);
  EXPECT_FLOAT_EQ(q[2].left, 0.0f);
  EXPECT_FLOAT_EQ(q[3].left, 60.0f);
  EXPECT_FLOAT_EQ(q[4].left, 120.0f);
}

TEST_F(TabbedControlTest, ReleasingATabActivatesItsPageWithoutTheListener) {
  m_control->selectPage("a");
  m_listener.told.clear();
  click(140.0f, 10.0f);  // page c's tab
  EXPECT_EQ(activeFlags(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tabOf(m_pages[2])->getState(), 1);
  EXPECT_EQ(tabOf(m_pages[0])->getState(), 0);
  EXPECT_TRUE(m_listener.told.empty());

  // select() goes the same way.
  m_pages[1]->select();
  EXPECT_EQ(m_control->getActivePageIndex(), 1);
  EXPECT_TRUE(m_listener.told.empty());
}

TEST_F(TabbedControlTest, UpdateReturnsOnlyTheControlsOwnClicks) {
  m_control->selectPage("a");
  cTabbedControlPageBase* a = m_pages[0];
  const std::int32_t buy = a->getChildId("buy");

  // A click inside the active page is the page's, not the control's.
  m_input->press(110.0f, 110.0f);
  frame();
  m_input->release();
  beginPointerButtonsFrame();
  EXPECT_EQ(a->update(0.016f), buy);

  EXPECT_EQ(click(110.0f, 110.0f).second, 0);
  EXPECT_EQ(click(380.0f, 10.0f).second, m_control->getChildId("close"));

  // Hidden contents of an inactive page take no click; its tab still does.
  m_control->selectPage("c");
  EXPECT_EQ(click(110.0f, 110.0f).second, 0);
  EXPECT_EQ(m_control->getActivePageIndex(), 2);
}

TEST_F(TabbedControlTest, PageWithoutTabButtonIsReachedByNameOnly) {
  auto* lone = new cTabbedControlPageBase(20, m_control.get(), "lone");
  lone->load(paneltest::child(*m_doc, "page_no_tab"));
  m_control->addPage(lone);
  EXPECT_EQ(lone->getTabId(), 0);
  EXPECT_TRUE(lone->getTabManager()->getObjects().empty());
  m_control->selectPage("lone");
  EXPECT_EQ(m_control->getActivePageIndex(), 3);
  m_device->clearCalls();
  lone->draw();
  EXPECT_EQ(drawnQuads().size(), 1u);  // the "ok" button
  lone->setActive(false);
  m_device->clearCalls();
  lone->draw();
  EXPECT_TRUE(drawnQuads().empty());
}

TEST_F(TabbedControlTest, DisabledPageKeepsItsTabEnabled) {
  cTabbedControlPageBase* b = m_pages[1];
  b->setEnabled(false);
  EXPECT_FALSE(b->m_enabled);
  EXPECT_FALSE(b->getChild("sell")->m_enabled);
  EXPECT_TRUE(tabOf(b)->m_enabled);
}

}  // namespace
