// Progress widgets: the fill cut to the value, the animation towards a new
// target over the duration, and the progress button that starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/cRect.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/panels/cAnimatedProgress.h"
#include "Gui/panels/cProgressBase.h"
#include "Gui/panels/guiProgressButton.h"
#include "PanelFixture.h"
#include "file/cFileManager.h"

namespace {

using paneltest::PanelFixture;

class ProgressTest : public PanelFixture {};

// The right member of this rectangle holds a width, not an edge: at value 50 the tests expect 100
// here while left stays 5.
float fillWidth(const cProgressBase& bar) {
  cRect r;
  bar.getFill()->getTextureRect(&r);
  return r.right;
}

TEST_F(ProgressTest, FillIsCutToTheValueShare) {
  auto doc = paneltest::loadFixture("progress.xml");
  cProgressBase bar;
  bar.load(paneltest::child(*doc, "bar"));
  ASSERT_TRUE(bar.isLoaded());
  // The bar has not been made visible yet, so this is the state load leaves behind: an empty fill,
  // not the full 200.
  EXPECT_FLOAT_EQ(fillWidth(bar), 0.0f);  // value 0 at load

  // Hidden: every value is ignored.
  bar.setProgress(50.0f, false);
  EXPECT_FLOAT_EQ(bar.getValue(), 0.0f);

  bar.setVisible(true);
  struct Row {
    float value, stored, width;
  };
  // The full fill is 200 wide, so each unit of value adds 2: 50 gives 100. 150 is stored as 100
  // and gives 200, while -10 is stored unchanged and gives -20. One bar runs through all rows, so
  // each row starts from the value before it.
  const Row rows[] = {{50, 50, 100}, {150, 100, 200}, {100, 100, 200}, {-10, -10, -20}, {0, 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    bar.setProgress(row.value, false);
    EXPECT_FLOAT_EQ(bar.getValue(), row.stored);
    EXPECT_FLOAT_EQ(fillWidth(bar), row.width);
    EXPECT_FLOAT_EQ(bar.getFillWidth(), row.width);
    cRect r;
    bar.getFill()->getTextureRect(&r);
    EXPECT_FLOAT_EQ(r.left, 5.0f);  // x, y and height stay
    EXPECT_FLOAT_EQ(r.top, 6.0f);
    EXPECT_FLOAT_EQ(r.bottom, 20.0f);
  }
}

TEST_F(ProgressTest, DrawsFrameThenFillOnlyWhileVisible) {
  auto doc = paneltest::loadFixture("progress.xml");
  cProgressBase bar;
  bar.load(paneltest::child(*doc, "bar"));
  bar.draw();
  EXPECT_TRUE(drawnQuads().empty());

  bar.setVisible(true);
  bar.setProgress(25.0f, false);
  // drawnQuads reports everything since the last clearCalls, so clearing here leaves only the
  // quads of the next draw to be counted.
  m_device->clearCalls();
  bar.draw();
  const auto q = drawnQuads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[0].left, 10.0f);  // frame
  EXPECT_FLOAT_EQ(q[0].right, 230.0f);
  EXPECT_FLOAT_EQ(q[1].left, 20.0f);  // fill: a quarter of 200
  EXPECT_FLOAT_EQ(q[1].right, 70.0f);
}

TEST_F(ProgressTest, AnimationReachesTheTargetExactlyAfterTheDuration) {
  auto doc = paneltest::loadFixture("progress.xml");
  struct Row {
    const char* name;
    float from, to;
    std::vector<float> steps;  // elapsed per update
    std::vector<float> shown;  // after each update
  };
  // With a duration of 2 the rate is the distance halved. "up" moves 25 a second: three updates
  // reach 37.5, and the last, which would reach 56.25, stops at 50. "down" moves -30 a second: 80
  // becomes 50, and the next step would pass 20 and reach 5, so it ends at 20.
  const Row rows[] = {
      {"up", 0, 50, {0.5f, 0.5f, 0.5f, 0.75f}, {12.5f, 25, 37.5f, 50}},
      {"down", 80, 20, {1.0f, 1.5f}, {50, 20}},
      // The distance counts from the shown value rounded up: 9.5 -> 10 gives
      // rate 0 and the bar stays.
      {"rounded", 9.5f, 10, {1.0f}, {9.5f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cAnimatedProgress bar;
    bar.load(paneltest::child(*doc, "bar"));
    EXPECT_FLOAT_EQ(bar.getDuration(), 2.0f);
    bar.setVisible(true);
    // The second argument chooses the mode: true shows the value at once, false only sets a target
    // that update then moves towards.
    bar.setProgress(row.from, true);
    bar.setProgress(row.to, false);
    EXPECT_FLOAT_EQ(bar.getShown(), row.from);  // nothing moves before update
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      bar.update(row.steps[i]);
      EXPECT_FLOAT_EQ(bar.getShown(), row.shown[i]) << "update " << i;
    }
    EXPECT_FLOAT_EQ(bar.getRate(), 0.0f);
    // The value follows what is shown, not what was asked for: in the "rounded" row it is still
    // 9.5, although the target was 10.
    EXPECT_FLOAT_EQ(bar.getValue(), row.shown.back());
  }
}

TEST_F(ProgressTest, ImmediateValueStopsTheAnimation) {
  auto doc = paneltest::loadFixture("progress.xml");
  cAnimatedProgress bar;
  bar.load(paneltest::child(*doc, "bar"));
  bar.setVisible(true);
  bar.setProgress(80.0f, false);
  bar.update(0.5f);
  // 80 over 2 seconds is a rate of 40, so half a second shows 20 and the animation is still under
  // way when the immediate value arrives.
  EXPECT_FLOAT_EQ(bar.getShown(), 20.0f);
  bar.setProgress(5.0f, true);
  EXPECT_FLOAT_EQ(bar.getRate(), 0.0f);
  // A rate left over from the first target would move the bar away from 5 here.
  bar.update(1.0f);
  EXPECT_FLOAT_EQ(bar.getShown(), 5.0f);
  EXPECT_FLOAT_EQ(bar.getValue(), 5.0f);
}

TEST_F(ProgressTest, DurationOfZeroOrBelowIsRefused) {
  auto doc = paneltest::loadFixture("progress.xml");
  for (const char* element : {"bar_zero", "bar_negative"}) {
    SCOPED_TRACE(element);
    // Cleared for each element, so the warning from the first bar cannot satisfy the check for the
    // second.
    m_log.clear();
    cAnimatedProgress bar;
    bar.load(paneltest::child(*doc, element));
    EXPECT_NE(m_log.find("(WW) cAnimatedProgress"), std::string::npos) << m_log;
    EXPECT_FLOAT_EQ(bar.getDuration(), 1.0f);
    bar.setVisible(true);
    bar.setProgress(40.0f, false);
    // The duration falls back to 1, so the rate equals the whole distance of 40 and one second
    // completes it.
    EXPECT_FLOAT_EQ(bar.getRate(), 40.0f);
    bar.update(1.0f);
    EXPECT_FLOAT_EQ(bar.getShown(), 40.0f);
  }
}

TEST_F(ProgressTest, ButtonShowsCurrentAtFirstUpdateThenAnimatesToTarget) {
  auto doc = paneltest::loadFixture("progress.xml");
  // The last two arguments are the current value and the target. The first update puts the bar at
  // 30, aims it at 60 and already advances it by the elapsed time.
  guiProgressButton button(3, doc.get(), "with_bar", 30.0f, 60.0f);
  cAnimatedProgress* bar = button.getProgress();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_FLOAT_EQ(bar->getValue(), 60.0f);  // the target until the first update
  EXPECT_FALSE(button.isFinished());

  EXPECT_EQ(button.update(0.5f), 3);
  EXPECT_TRUE(button.isFinished());  // although the bar still moves
  EXPECT_FLOAT_EQ(bar->getTarget(), 60.0f);
  EXPECT_FLOAT_EQ(bar->getShown(), 30.0f + 15.0f * 0.5f);
  button.update(2.0f);
  // Two more seconds at 15 would give 67.5; the bar stops at its target.
  EXPECT_FLOAT_EQ(bar->getShown(), 60.0f);

  // A hidden button does not advance its bar.
  guiProgressButton hidden(4, doc.get(), "with_bar", 0.0f, 100.0f);
  hidden.m_visible = false;
  hidden.update(1.0f);
  EXPECT_FALSE(hidden.isFinished());
  EXPECT_FLOAT_EQ(hidden.getProgress()->getValue(), 100.0f);
}

TEST_F(ProgressTest, ButtonWithoutProgressControlNeverDrawsTheBar) {
  auto doc = paneltest::loadFixture("progress.xml");
  guiProgressButton with(1, doc.get(), "with_bar", 50.0f, 50.0f);
  guiProgressButton without(2, doc.get(), "without_bar", 50.0f, 50.0f);
  // The progress object exists even without its control, so getProgress can be used here; it
  // merely stays invisible.
  EXPECT_FALSE(without.getProgress()->isVisible());
  with.update(0.1f);
  without.update(0.1f);
  with.draw();
  EXPECT_EQ(drawnQuads().size(), 3u);  // button, frame, fill
  // Without this the second count would include the three quads already recorded.
  m_device->clearCalls();
  without.draw();
  EXPECT_EQ(drawnQuads().size(), 1u);  // the button alone
  EXPECT_EQ(without.getUpdateEmitter(), nullptr);
}

// The effect of a progress button, over the real particle manager.
class ProgressParticleTest : public PanelFixture {
 protected:
  // The directories come first because ofstream does not create them. Each temporary stream closes
  // at the end of its statement, so the files are complete on disk before the file manager and the
  // particle manager are built.
  void SetUp() override {
    PanelFixture::SetUp();
    resetParticleHooks();
    const auto data = m_root.path() / "data";
    std::filesystem::create_directories(data / "fx");
    std::filesystem::create_directories(data / "particles");
    std::filesystem::create_directories(data / "sys");
    std::ofstream(data / "fx/spark.xml")
        << "<particles><emitter name=\"p\"><layer burst=\"1\" rate=\"0\" life=\"0.5\" "
           "speed=\"0\"/></emitter></particles>";
    std::ofstream(data / "particles/particles.xml")
        << "<root><particles><effect name=\"spark\" filename=\"fx/spark.xml\"/></particles>"
           "</root>";
    std::ofstream(data / "sys/constants.xml") << "<c><game app_directory=\"PanelTest\"/></c>";
    ::setenv("XDG_DATA_HOME", (m_root.path() / "user").c_str(), 1);
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring() + L"/", "pack");
    m_manager = std::make_unique<cExplodingManager>();
  }
  // Taken down in reverse order of creation: the particle manager goes before the file manager,
  // and the renderer goes last in the base class.
  void TearDown() override {
    m_manager.reset();
    m_files.reset();
    resetParticleHooks();
    PanelFixture::TearDown();
  }
  test::TempDir m_root;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<cExplodingManager> m_manager;
};

TEST_F(ProgressParticleTest, EffectIsHeldUntilTheFirstAnimationThenFiredAtTheFillEnd) {
  auto doc = paneltest::loadFixture("progress.xml");
  {
    // The inner scope destroys the button before the external emitter list is checked for being
    // empty.
    guiProgressButton button(3, doc.get(), "with_particle", 30.0f, 60.0f);
    cEmitter* emitter = button.getUpdateEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->m_state, cEmitter::kHeld);
    EXPECT_EQ(cExplodingManager::getExternalEmitters().size(), 1u);

    button.update(0.5f);
    // Shown 30 + 15 x 0.5 = 37.5 of 200: the fill is 75 wide.
    EXPECT_EQ(emitter->m_state, cEmitter::kRunning);
    ASSERT_TRUE(emitter->getPosition().has_value());
    EXPECT_FLOAT_EQ(emitter->getPosition()->x, 10.0f + 75.0f);
    EXPECT_FLOAT_EQ(emitter->getPosition()->y, 20.0f);
    // It stays where it started while the bar grows.
    button.update(0.5f);
    // The bar now shows 45, a fill 90 wide, so an emitter that followed it would be at 100.
    EXPECT_FLOAT_EQ(emitter->getPosition()->x, 85.0f);
    m_manager->update(0.1f);
    button.draw();
  }
  EXPECT_TRUE(cExplodingManager::getExternalEmitters().empty());

  guiProgressButton unknown(4, doc.get(), "unknown_particle", 0.0f, 10.0f);
  EXPECT_EQ(unknown.getUpdateEmitter(), nullptr);
  // With no emitter to fire, the first update must still get through starting the bar.
  unknown.update(0.1f);
}

}  // namespace
