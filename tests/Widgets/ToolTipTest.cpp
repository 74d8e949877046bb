// The hint manager and its balloon over the real resource manager, game state
// and renderer (recording device, 1024 x 768): which requests are queued,
// where the balloon goes, what closes a tip and what it leaves in the
// profile.
#include <cmath>
#include <functional>
#include <memory>

#include "../Progress/ProgressFixture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "ScaledGraphics.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

// Middle pieces 32 pixels wide, arrows 20 from the body's ends; four tips.
const char* kTooltipLayout =
    "<tooltip required_timeout=\"2\"><background deep=\"5\">"
    "<background_up arrow_delta=\"20\"><left rect=\"0,0,16,48\"/><middle rect=\"0,0,32,48\"/>"
    "<right rect=\"0,0,16,48\"/><arrow rect=\"0,0,20,12\"/>"
    "<text size=\"0,30\" position=\"0,18\"/></background_up>"
    "<background_dn arrow_delta=\"20\"><middle rect=\"0,0,32,48\"/></background_dn>"
    "<background_el arrow_delta=\"12\"><middle rect=\"0,0,16,48\"/></background_el>"
    "<background_ri arrow_delta=\"12\"><middle rect=\"0,0,0,48\"/></background_ri>"
    "</background><tips>"
    "<tip text=\"zero\" width=\"100\" position=\"30,40\"/>"
    "<tip text=\"one\" width=\"64\"/><tip text=\"two\" width=\"0\"/>"
    "<tip text=\"three\" width=\"-50\"/></tips></tooltip>";

class ToolTipTest : public progresstest::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    writeData("common/tooltip.xml", kTooltipLayout);
    start();
    boot();
    m_device.reset(pf::gfx::createRecordingDeviceForTests(pf::gfx::PresentParams{}));
    (new gfxRenderer(m_device.get()))->init(100, 1024, 768);
    m_tips = std::make_unique<cToolTip>();
  }
  void TearDown() override {
    m_tips.reset();
    gfxRenderer::destroyInstance();
    ProgressFixture::TearDown();
  }
  cToolTipBack& balloon() { return *m_tips->getBalloon(); }
  // The queue as tip numbers, front first, by asking isQueued for each.
  std::vector<unsigned> queued() {
    std::vector<unsigned> out;
    for (unsigned t = 0; t < 4; ++t)
      if (m_tips->isQueued(t)) out.push_back(t);
    return out;
  }
  void seen(unsigned tip) { cGameState::getInstance()->setIntValue(tipKey(tip).c_str(), 1); }
  static std::string tipKey(unsigned tip) { return "is_tip_" + std::to_string(tip) + "_shown"; }

  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  std::unique_ptr<cToolTip> m_tips;
};

TEST_F(ToolTipTest, ReadsTipsInFileOrderAndTheSeenFlagsOfTheProfile) {
  ASSERT_EQ(m_tips->getTipCount(), 4u);
  EXPECT_EQ(m_tips->getTips()[1].text, L"one");
  EXPECT_EQ(m_tips->getTips()[0].position.x, 30.0f);
  EXPECT_EQ(balloon().m_depth, 5.0f);
  EXPECT_FALSE(m_tips->isTipShown(1));
  seen(1);
  m_tips->reloadShownFlags();
  EXPECT_TRUE(m_tips->isTipShown(1));
  // Past the list: not seen, and no read beyond it.
  EXPECT_FALSE(m_tips->isTipShown(4));
  EXPECT_FALSE(m_tips->isTipShown(~0u));
}

// Each row: the requests made in order, and the queue they leave.
TEST_F(ToolTipTest, RequestRules) {
  seen(1);
  m_tips->reloadShownFlags();
  struct Row {
    const char* what;
    std::function<void(cToolTip&)> requests;
    std::vector<unsigned> queue;
  };
  const Engine::cVector2 p(10, 10);
  const Row rows[] = {
      {"a tip once", [&](cToolTip& t) { t.show(0, p, false, false); }, {0}},
      {"the same tip waiting, also forced",
       [&](cToolTip& t) {
         t.show(0, p, false, false);
         t.show(0, p, true, true);
         t.showBeside(0, p, false);
       },
       {0}},
      {"a seen tip unforced", [&](cToolTip& t) { t.show(1, p, false, false); }, {}},
      {"a seen tip forced", [&](cToolTip& t) { t.show(1, p, false, true); }, {1}},
      {"a seen tip beside", [&](cToolTip& t) { t.showBeside(1, p, false); }, {1}},
      {"past the tips",
       [&](cToolTip& t) {
         t.show(4, p, false, true);
         t.showBeside(9, p, true);
         t.showAtTipPosition(4, false, true);
       },
       {}},
      {"at the tip's own point", [&](cToolTip& t) { t.showAtTipPosition(0, false, false); }, {0}},
      {"cancel the first waiting",
       [&](cToolTip& t) {
         t.show(0, p, false, false);
         t.show(2, p, false, false);
         t.cancelTip(0);
       },
       {2}},
      {"clear",
       [&](cToolTip& t) {
         t.show(0, p, false, false);
         t.clearQueue();
       },
       {}},
  };
  for (const Row& row : rows) {
    m_tips->clearQueue();
    row.requests(*m_tips);
    EXPECT_EQ(queued(), row.queue) << row.what;
  }
}

TEST_F(ToolTipTest, TheTipOnScreenMayBeQueuedAgainAndShowsAgainAfterItCloses) {
  m_tips->show(0, Engine::cVector2(100, 50), false, false);
  EXPECT_FALSE(m_tips->update(0.016f));
  ASSERT_TRUE(m_tips->isShowing());
  EXPECT_EQ(balloon().getTipIndex(), 0);
  m_tips->show(0, Engine::cVector2(100, 50), false, false);  // not waiting: queued again
  EXPECT_TRUE(m_tips->isQueued(0));
  // The waiting one is cancelled while the same tip shows: the tip on screen
  // closes at the next update and counts as seen.
  m_tips->cancelTip(0);
  m_tips->update(0.016f);
  EXPECT_FALSE(m_tips->isShowing());
  EXPECT_TRUE(m_tips->isTipShown(0));
  EXPECT_EQ(cGameState::getInstance()->getIntValue(tipKey(0).c_str(), 0), 1);
}

TEST_F(ToolTipTest, CancellingATipThatIsNoLongerOnScreenClosesNothingLater) {
  // Tip 0 shows, then goes without being seen; a request for it waits.
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->update(0.016f);
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->hideCurrentTip();
  m_tips->clearQueue();
  m_tips->show(2, Engine::cVector2(100, 50), false, true);
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->cancelTip(0);  // tip 0 is not on screen: nothing to close
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  EXPECT_EQ(balloon().getTipIndex(), 2);
  m_tips->update(0.016f);
  EXPECT_TRUE(m_tips->isShowing()) << "the next tip was closed before the player saw it";
  EXPECT_FALSE(m_tips->isTipShown(2));
}

TEST_F(ToolTipTest, ClosingATipTakesItFromTheScreenAndTheQueueAndLeavesOthers) {
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->update(0.016f);
  m_tips->show(1, Engine::cVector2(100, 50), false, true);
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->closeTip(1);  // waiting only: dropped, the tip on screen stays
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  EXPECT_EQ(queued(), std::vector<unsigned>{0});
  // On screen and waiting again: both go before the timeout lets a click
  // close it, and it counts as seen.
  m_tips->closeTip(0);
  EXPECT_TRUE(queued().empty());
  m_tips->update(0.016f);
  EXPECT_FALSE(m_tips->isShowing());
  EXPECT_TRUE(m_tips->isTipShown(0));
  EXPECT_FALSE(m_tips->isTipShown(1));
}

TEST_F(ToolTipTest, ModalResultLastsFromTheUpdateThatShowsUntilTheOneThatCloses) {
  m_tips->show(1, Engine::cVector2(500, 500), true, false);
  EXPECT_TRUE(m_tips->update(0.016f));
  EXPECT_TRUE(m_tips->update(0.016f));
  m_tips->cancelTip(1);  // nothing waits: no close
  EXPECT_TRUE(m_tips->update(3.0f));
  m_tips->show(1, Engine::cVector2(500, 500), true, false);
  m_tips->cancelTip(1);
  EXPECT_FALSE(m_tips->update(0.016f));
  EXPECT_TRUE(m_tips->isTipShown(1));
}

TEST_F(ToolTipTest, AWindowResizeRemovesTheTipAndTheQueueUnseen) {
  test::ScaledGraphics graphics;  // the graphics service with a size of its own
  graphics.width = 1024;
  graphics.height = 768;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  renderer->beginFrame();
  renderer->endFrame();
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->show(1, Engine::cVector2(100, 50), false, true);
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  graphics.width = 800;
  renderer->beginFrame();
  m_tips->draw();
  renderer->endFrame();
  EXPECT_FALSE(m_tips->isShowing());
  EXPECT_FALSE(m_tips->isQueued(1));
  EXPECT_FALSE(m_tips->isTipShown(0));
  m_tips->show(0, Engine::cVector2(100, 50), false, false);
  EXPECT_TRUE(m_tips->isQueued(0));
}

// A held tip (a lesson's words) lies under a dialog: up all along, drawn
// again once the dialog goes; a tip nobody holds is not covered. A withdrawn
// tip leaves the screen and the queue at once, unseen and no longer held.
namespace {
bool g_dialogUp = false;
}  // namespace

TEST_F(ToolTipTest, AHeldTipLiesUnderADialogAndAWithdrawnOneGoesUnseen) {
  cToolTip::setCoverTest([] { return g_dialogUp; });
  g_dialogUp = false;
  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->holdTip(0);
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isTipDrawn(0));
  g_dialogUp = true;
  EXPECT_FALSE(m_tips->isTipDrawn(0));
  m_tips->update(3.0f);
  EXPECT_TRUE(m_tips->isShowing()) << "the dialog took the words away";
  g_dialogUp = false;
  EXPECT_TRUE(m_tips->isTipDrawn(0));

  m_tips->show(0, Engine::cVector2(100, 50), false, true);
  m_tips->withdrawTip(0);
  EXPECT_FALSE(m_tips->isShowing());
  EXPECT_TRUE(queued().empty());
  EXPECT_FALSE(m_tips->isHeld(0));
  m_tips->update(0.016f);
  EXPECT_FALSE(m_tips->isTipShown(0));

  m_tips->show(1, Engine::cVector2(100, 50), false, true);
  m_tips->update(0.016f);
  g_dialogUp = true;
  EXPECT_TRUE(m_tips->isTipDrawn(1)) << "a tip nobody holds is covered";
  cToolTip::setCoverTest(nullptr);
  g_dialogUp = false;
}

// An answer shown for a time: seen or not it shows, stays its seconds and
// closes by itself (seen); asked again while up, it stays from then on.
TEST_F(ToolTipTest, AnAnswerShowsForItsSecondsThenClosesByItself) {
  seen(1);
  ToolTipTarget around;
  around.target = cRect(400, 300, 40, 20);
  m_tips->showFor(1, around, 3.0f);
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isTipDrawn(1)) << "a seen tip answers too";
  m_tips->update(2.0f);
  EXPECT_TRUE(m_tips->isShowing());
  m_tips->showFor(1, around, 3.0f);
  EXPECT_TRUE(queued().empty()) << "the tip on screen stays instead";
  m_tips->update(2.5f);
  EXPECT_TRUE(m_tips->isTipDrawn(1)) << "asked again, it stays from then on";
  m_tips->update(0.6f);
  EXPECT_FALSE(m_tips->isShowing());
  EXPECT_TRUE(m_tips->isTipShown(1));
}

// Placement on 1024 x 768; middle pieces of 32 (up, down), 16 (left) and 0
// (right) pixels.
TEST_F(ToolTipTest, BalloonPlacement) {
  using B = cToolTipBack;
  struct Row {
    const char* what;
    bool beside;
    Engine::cVector2 point;
    float width;
    std::uint32_t flags;
    std::uint32_t tiles;
    float bodyWidth;
    float x;
  };
  const Row rows[] = {
      {"top left", false, {100, 50}, 100, B::kUp | B::kLeft, 4, 128, 80},
      {"fractions are cut", false, {100.9f, 50.7f}, 100, B::kUp | B::kLeft, 4, 128, 80},
      {"half height is the bottom", false, {100, 384}, 64, B::kDown | B::kLeft, 2, 64, 80},
      {"half width measures from the right",
       false,
       {512, 100},
       64,
       B::kUp | B::kRight,
       2,
       64,
       512 - 44},
      {"no width, no tiles", false, {100, 50}, 0, B::kUp | B::kLeft, 0, 0, 80},
      {"a negative width, no tiles", false, {100, 50}, -50, B::kUp | B::kLeft, 0, 0, 80},
      // Caps 16 wide and a margin of 8 keep the balloon 24 from each screen
      // edge; the arrow still meets the point.
      {"pushed in from the left edge", false, {40, 50}, 100, B::kUp | B::kLeft, 4, 128, 24},
      {"pushed in from the right edge",
       false,
       {1000, 50},
       100,
       B::kUp | B::kRight,
       4,
       128,
       1024 - 24 - 128},
      {"beside, left half", true, {511.5f, 300}, 40, B::kLeft, 3, 48, 511},
      {"beside, a middle piece 0 wide", true, {600, 300}, 40, B::kRight, 0, 40, 600},
  };
  for (const Row& row : rows) {
    if (row.beside)
      balloon().placeBeside(row.point, row.width);
    else
      balloon().placeAt(row.point, row.width);
    EXPECT_EQ(balloon().getFlags(), row.flags) << row.what;
    EXPECT_EQ(balloon().getTileCount(), row.tiles) << row.what;
    EXPECT_EQ(balloon().getBodyWidth(), row.bodyWidth) << row.what;
    EXPECT_EQ(balloon().getPosition().x, row.x) << row.what;
    EXPECT_EQ(balloon().getPosition().y, std::trunc(row.point.y)) << row.what;
    if (!row.beside && balloon().getBodyWidth() > 0.0f) {
      EXPECT_EQ(balloon().getPosition().x + balloon().getArrowX(), std::trunc(row.point.x))
          << row.what;
    }
    balloon().draw();  // must not loop or divide by zero
  }
}

TEST_F(ToolTipTest, WithoutItsFileTheManagerRefusesEveryRequest) {
  m_tips.reset();
  std::filesystem::remove(m_root.path() / "data" / "common" / "tooltip.xml");
  m_tips = std::make_unique<cToolTip>();
  EXPECT_EQ(m_tips->getTipCount(), 0u);
  m_tips->show(0, Engine::cVector2(1, 1), true, true);
  m_tips->showBeside(0, Engine::cVector2(1, 1), true);
  EXPECT_FALSE(m_tips->update(0.016f));
  EXPECT_FALSE(m_tips->isShowing());
  m_tips->draw();
}

}  // namespace
