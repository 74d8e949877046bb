// The fading wrecks and tracks over the real file and resource managers and
// the batch renderer on the recording device: what is drawn, where and how
// opaque, frame after frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Gui/widgets/WidgetFixture.h"
#include "Battle/cDissolvingManager.h"
#include "DrawnQuads.h"

namespace {

class DissolvingManagerTest : public widgettest::WidgetFixture {
 protected:
  // Untextured 8 x 8 pictures (a sprite without texture draws its rectangle
  // in its colour), told apart by colour; "wreck" fades in 2 s.
  void startWith(const std::string& rootAttributes, const std::string& wreckTimeout = "2") {
    rewrite(rootAttributes, wreckTimeout);
    startWidgets(pf::Backend::Headless, 1024, 768);
  }
  // A manager made after this reads the new file (the old document goes
  // with the last manager holding it).
  void rewrite(const std::string& rootAttributes, const std::string& wreckTimeout = "2") {
    writeData("game/dissolvings.xml",
              "<dissolvings " + rootAttributes +
                  ">"
                  "<wreck rect='0,0,8,8' hotspot='4,4' color='FFFF0000' timeout='" +
                  wreckTimeout +
                  "'/>"
                  "<track rect='0,0,8,8' hotspot='4,4' color='FF00FF00' timeout='1'/>"
                  "</dissolvings>");
  }
  // One frame with only the manager drawn; the quads it drew.
  std::vector<battletest::DrawnQuad> drawFrame(cDissolvingManager& manager) {
    recorder()->clearCalls();
    m_renderer->beginFrame();
    manager.draw();
    m_renderer->endFrame();
    return battletest::drawnQuads(*recorder());
  }
  static Engine::cVector2 at(float x, float y) { return Engine::cVector2(x, y); }
};

TEST_F(DissolvingManagerTest, ImagesFadeOverTheirTimeoutAndGoAtZero) {
  startWith("");
  cDissolvingManager manager;
  const Engine::cVector2 p = at(100, 50);
  manager.add(&p, 0.0f, "wreck");
  const float expected[] = {0.75f, 0.5f, 0.25f};
  for (float alpha : expected) {
    manager.update(0.5f);
    auto quads = drawFrame(manager);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].alpha(), alpha, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(quads[0].centreX(), 100.0f);
    EXPECT_FLOAT_EQ(quads[0].centreY(), 50.0f);
  }
  manager.update(0.5f);
  EXPECT_TRUE(manager.getFadings().empty());
  EXPECT_TRUE(drawFrame(manager).empty());
}

TEST_F(DissolvingManagerTest, MaxCountDropsAddsUntilAnImageHasFaded) {
  struct Row {
    const char* root;
    std::size_t max;
  } rows[] = {{"", 10}, {"max_count='3'", 3}, {"max_count='0'", 0}};
  startWith("");
  for (const Row& row : rows) {
    rewrite(row.root);
    {
      cDissolvingManager manager;
      EXPECT_EQ(manager.getMaxCount(), row.max) << row.root;
      const Engine::cVector2 p = at(0, 0);
      // The first one is a short-lived track, the rest long-lived wrecks.
      manager.add(&p, 0.0f, "track");
      for (std::size_t i = 0; i < row.max + 3; ++i) manager.add(&p, 0.0f, "wreck");
      EXPECT_EQ(manager.getFadings().size(), row.max) << row.root;
      if (row.max > 0) {
        manager.update(1.0f);  // the track is gone, the wrecks at one half
        EXPECT_EQ(manager.getFadings().size(), row.max - 1) << row.root;
        manager.add(&p, 0.0f, "wreck");
        manager.add(&p, 0.0f, "wreck");
        EXPECT_EQ(manager.getFadings().size(), row.max) << row.root;
      }
    }
  }
}

TEST_F(DissolvingManagerTest, AFadedImageIsReplacedByTheLastAndEachKeepsItsOwnAlpha) {
  startWith("");
  cDissolvingManager manager;
  const Engine::cVector2 a = at(10, 10), b = at(20, 20), c = at(30, 30);
  manager.add(&a, 0.0f, "track");  // fades in 1 s
  manager.update(0.5f);
  manager.add(&b, 0.0f, "wreck");  // two images of one name, one sprite
  manager.update(0.5f);            // the track goes; b at 0.75
  manager.add(&c, 0.0f, "wreck");
  manager.add(&a, 0.0f, "track");
  manager.update(0.0f);
  // Order was b, c, a(track); now remove nothing and check alphas and order.
  auto quads = drawFrame(manager);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_FLOAT_EQ(quads[0].centreX(), 20.0f);
  EXPECT_NEAR(quads[0].alpha(), 0.75f, 1.0f / 255.0f);
  EXPECT_FLOAT_EQ(quads[1].centreX(), 30.0f);
  EXPECT_NEAR(quads[1].alpha(), 1.0f, 1.0f / 255.0f);
  // b and c share a sprite, yet c is drawn opaque after b at 0.75.
  EXPECT_EQ(manager.getFadings()[0].sprite, manager.getFadings()[1].sprite);

  // Removing the first of three moves the third into its place.
  cDissolvingManager order;
  order.add(&a, 0.0f, "track");
  order.add(&b, 0.0f, "wreck");
  order.add(&c, 0.0f, "wreck");
  order.update(1.0f);
  quads = drawFrame(order);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].centreX(), 30.0f);
  EXPECT_FLOAT_EQ(quads[1].centreX(), 20.0f);
}

TEST_F(DissolvingManagerTest, RotationTurnsTheImageAboutItsPosition) {
  startWith("");
  cDissolvingManager manager;
  const Engine::cVector2 p = at(200, 100);
  manager.add(&p, 1.5707964f, "wreck");
  auto quads = drawFrame(manager);
  ASSERT_EQ(quads.size(), 1u);
  // A quarter turn clockwise puts the top-left corner at the top-right.
  EXPECT_NEAR(quads[0].corner[0].x, 204.0f, 1e-3f);
  EXPECT_NEAR(quads[0].corner[0].y, 96.0f, 1e-3f);
}

TEST_F(DissolvingManagerTest, UnknownNamesAreDroppedAndLookedUpAgain) {
  startWith("");
  {
    cDissolvingManager manager;
    const Engine::cVector2 p = at(0, 0);
    manager.add(&p, 0.0f, "crater");
    EXPECT_TRUE(manager.getFadings().empty());
    EXPECT_EQ(manager.getCachedCount(), 0u);
    // A cleared manager keeps its built sprites.
    manager.add(&p, 0.0f, "wreck");
    manager.clear();
    EXPECT_TRUE(manager.getFadings().empty());
    manager.add(&p, 0.0f, "wreck");
    EXPECT_EQ(manager.getCachedCount(), 1u);
    EXPECT_EQ(manager.getFadings().size(), 1u);
  }
}

TEST_F(DissolvingManagerTest, WithoutTheFileEveryImageIsDropped) {
  startWidgets(pf::Backend::Headless, 1024, 768);
  m_log.clear();
  cDissolvingManager none;
  EXPECT_NE(m_log.find("(EE) file 'game/dissolvings.xml' not found"), std::string::npos) << m_log;
  const Engine::cVector2 p = at(0, 0);
  none.add(&p, 0.0f, "wreck");
  EXPECT_TRUE(none.getFadings().empty());
}

TEST_F(DissolvingManagerTest, AMissingOrZeroTimeoutFadesInOneSecond) {
  startWith("");
  for (const char* timeout : {"0", "", "-3", "abc"}) {
    rewrite("", timeout);
    {
      cDissolvingManager manager;
      const Engine::cVector2 p = at(0, 0);
      manager.add(&p, 0.0f, "wreck");
      ASSERT_EQ(manager.getFadings().size(), 1u) << timeout;
      manager.update(0.5f);
      ASSERT_EQ(manager.getFadings().size(), 1u) << timeout;
      EXPECT_NEAR(manager.getFadings()[0].alpha, 0.5f, 1e-6f) << timeout;
      manager.update(0.5f);
      EXPECT_TRUE(manager.getFadings().empty()) << timeout;
    }
  }
}

// A timeout with text after its number fades over the number, and the file
// is reported once, naming the image and the text.
TEST_F(DissolvingManagerTest, ATimeoutWithTextAfterItsNumberIsUsedAndReported) {
  startWith("");
  struct Row {
    const char* timeout;
    float alphaAfterHalfASecond;
    bool warns;
  };
  const Row rows[] = {{"2", 0.75f, false},   {" 2 ", 0.75f, false}, {"2s", 0.75f, true},
                      {"2.5.1", 0.8f, true}, {"1e0", 0.5f, false},  {"1 2", 0.5f, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.timeout);
    rewrite("", row.timeout);
    m_log.clear();
    cDissolvingManager manager;
    const Engine::cVector2 p = at(0, 0);
    manager.add(&p, 0.0f, "wreck");
    manager.add(&p, 0.0f, "wreck");
    ASSERT_EQ(manager.getFadings().size(), 2u);
    manager.update(0.5f);
    EXPECT_NEAR(manager.getFadings()[0].alpha, row.alphaAfterHalfASecond, 1e-6f);
    const std::string warning =
        std::string("(WW) dissolving 'wreck': timeout '") + row.timeout + "' has text after";
    EXPECT_EQ(m_log.find(warning) != std::string::npos, row.warns) << m_log;
    int warnings = 0;
    for (std::size_t i = m_log.find("(WW)"); i != std::string::npos; i = m_log.find("(WW)", i + 1))
      ++warnings;
    EXPECT_EQ(warnings, row.warns ? 1 : 0) << m_log;
  }
}

}  // namespace
