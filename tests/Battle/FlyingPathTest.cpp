// Flights of the effect path over the real particle manager and the batch
// renderer (its logical screen and view offset) on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../Gfx/particles/ParticleFixture.h"
#include "Battle/cFlyingPath.h"
#include "Engine/cXML.h"
#include "Gfx/particles/cEmitter.h"

namespace {

class FlyingPathTest : public particletest::ParticleFixture {
 protected:
  void SetUp() override {
    startRenderer(1024, 768, "FlyingPathTest");
    write("fx/heart.xml",
          "<particles><emitter name='e'><layer rate='10' life='0.5'/></emitter></particles>");
    write("particles/particles.xml",
          "<root><particles><e name='heart' filename='fx/heart.xml'/></particles></root>");
    startManager();
  }
  // A layout holding one path element "p" with the given body.
  static std::unique_ptr<Engine::cXML> layout(const std::string& path) {
    const std::string text = "<layout>" + path + "</layout>";
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  static std::string straight(const char* time) {
    return std::string("<p name='heart' flying_time='") + time +
           "'><start_position position='100,100'/>"
           "<finish_position position='300,100'/></p>";
  }
};

TEST_F(FlyingPathTest, AStraightFlightMovesEvenlyAndStopsAtTheFinish) {
  auto doc = layout(straight("1"));
  cFlyingPath path(doc.get(), "p");
  EXPECT_FALSE(path.isFlying());  // a loaded path waits for its start
  ASSERT_NE(path.getEffect(), nullptr);
  path.start();
  EXPECT_TRUE(path.isFlying());
  for (float x : {150.0f, 200.0f, 250.0f, 300.0f}) {
    path.update(0.25f);
    EXPECT_FLOAT_EQ(path.getPosition().x, x);
    EXPECT_FLOAT_EQ(path.getPosition().y, 100.0f);
    ASSERT_TRUE(path.getEffect()->getPosition().has_value());
    EXPECT_FLOAT_EQ(path.getEffect()->getPosition()->x, x);
  }
  EXPECT_FALSE(path.isFlying());
  path.update(0.25f);
  EXPECT_FLOAT_EQ(path.getPosition().x, 300.0f);
}

TEST_F(FlyingPathTest, ACurvedFlightStaysOnTheParabolaThroughItsThreePoints) {
  // The start counts from the bottom-right corner, the middle from the
  // centre: the parabola goes through the resolved points.
  auto doc = layout(
      "<p name='heart' not_straight_line='1' flying_time='0.8'>"
      "<start_position anchor='2' position='824,268'/>"     // (200, 500)
      "<middle_position anchor='4' position='-112,-184'/>"  // (400, 200)
      "<finish_position position='700,400'/></p>");
  gfxRenderer::getInstance()->setViewOffset(0.0f, 0.0f);
  cFlyingPath path(doc.get(), "p");
  path.setStartOffset(-50.0f, 0.0f);  // from the bottom-right: x moves right, to 250
  path.start();
  const float sx = 250.0f, sy = 500.0f, mx = 400.0f, my = 200.0f, fx = 700.0f, fy = 400.0f;
  // The same curve from its three points (Lagrange form).
  auto curve = [&](float x) {
    return sy * (x - mx) * (x - fx) / ((sx - mx) * (sx - fx)) +
           my * (x - sx) * (x - fx) / ((mx - sx) * (mx - fx)) +
           fy * (x - sx) * (x - mx) / ((fx - sx) * (fx - mx));
  };
  EXPECT_FLOAT_EQ(path.getPosition().x, sx);
  EXPECT_FLOAT_EQ(path.getPosition().y, sy);
  int steps = 0;
  while (path.isFlying()) {
    path.update(0.07f);
    ++steps;
    EXPECT_NEAR(path.getPosition().y, curve(path.getPosition().x), 0.05f)
        << "x " << path.getPosition().x;
  }
  EXPECT_EQ(steps, 12);  // 0.8 s in steps of 0.07 s: the twelfth ends it
  EXPECT_GE(path.getPosition().x, fx);
}

TEST_F(FlyingPathTest, OffsetsTakeEffectAtTheNextStart) {
  auto doc = layout(straight("1"));
  cFlyingPath path(doc.get(), "p");
  path.start();
  path.setStartOffset(0.0f, 40.0f);
  path.setFinishOffset(100.0f, 40.0f);
  path.update(0.5f);
  EXPECT_FLOAT_EQ(path.getPosition().x, 200.0f);
  EXPECT_FLOAT_EQ(path.getPosition().y, 100.0f);
  path.start();  // anew, also while flying
  EXPECT_FLOAT_EQ(path.getPosition().y, 140.0f);
  path.update(0.5f);
  EXPECT_FLOAT_EQ(path.getPosition().x, 250.0f);
}

TEST_F(FlyingPathTest, AnchoredPointsCountFromTheirAnchorAndGetTheViewOffset) {
  struct Row {
    int anchor;
    float x, y;
  } rows[] = {{0, 10, -20},  {1, 1014, -20}, {2, 1014, 788}, {3, 10, 788}, {4, 522, 364},
              {5, 522, -20}, {6, 1014, 364}, {7, 522, 788},  {8, 10, 364}, {9, 10, -20}};
  for (const Row& row : rows) {
    const Engine::cVector2 p =
        cFlyingPath::resolveAnchoredPoint(Engine::cVector2(10, -20), row.anchor);
    EXPECT_FLOAT_EQ(p.x, row.x) << row.anchor;
    EXPECT_FLOAT_EQ(p.y, row.y) << row.anchor;
  }
  gfxRenderer::getInstance()->setViewOffset(5.0f, 7.0f);
  const Engine::cVector2 p = cFlyingPath::resolveAnchoredPoint(Engine::cVector2(10, -20), 4);
  EXPECT_FLOAT_EQ(p.x, 527.0f);
  EXPECT_FLOAT_EQ(p.y, 371.0f);
  gfxRenderer::getInstance()->setViewOffset(0.0f, 0.0f);
}

TEST_F(FlyingPathTest, NoFlyingTimeLandsAtOnceAndADegenerateArcFliesStraight) {
  for (const char* time : {"0", "", "-1"}) {
    auto doc = layout(straight(time));
    cFlyingPath path(doc.get(), "p");
    path.start();
    EXPECT_FALSE(path.isFlying()) << time;
    EXPECT_FLOAT_EQ(path.getPosition().x, 300.0f) << time;
    EXPECT_FLOAT_EQ(path.getPosition().y, 100.0f) << time;
    path.update(0.5f);
    EXPECT_FLOAT_EQ(path.getPosition().x, 300.0f) << time;
  }

  // The middle above the start, the finish above the start, the finish
  // above the middle: no parabola, a straight line from start to finish.
  const char* degenerate[] = {
      "<middle_position position='100,0'/><finish_position position='300,300'/>",
      "<middle_position position='200,0'/><finish_position position='100,300'/>",
      "<middle_position position='300,0'/><finish_position position='300,300'/>"};
  for (const char* points : degenerate) {
    auto doc = layout(std::string("<p not_straight_line='1' flying_time='1'>"
                                  "<start_position position='100,100'/>") +
                      points + "</p>");
    cFlyingPath path(doc.get(), "p");
    path.start();
    EXPECT_FLOAT_EQ(path.getArcOffset(50.0f), 0.0f) << points;
    while (path.isFlying()) path.update(0.25f);
    EXPECT_TRUE(std::isfinite(path.getPosition().x)) << points;
    EXPECT_FLOAT_EQ(path.getPosition().y, 300.0f) << points;
  }
}

TEST_F(FlyingPathTest, WithoutItsElementOrEffectThePathShowsNothing) {
  auto doc = layout("<p flying_time='1'><finish_position position='50,0'/></p>");
  cFlyingPath missing(doc.get(), "q");
  EXPECT_EQ(missing.getEffect(), nullptr);
  missing.start();  // lands at once: no flying time
  EXPECT_FALSE(missing.isFlying());
  EXPECT_FLOAT_EQ(missing.getPosition().x, 0.0f);

  cFlyingPath noEffect(doc.get(), "p");  // no "name"
  EXPECT_EQ(noEffect.getEffect(), nullptr);
  noEffect.start();
  noEffect.update(0.5f);
  EXPECT_FLOAT_EQ(noEffect.getPosition().x, 25.0f);

  auto unknown = layout("<p name='no_such' flying_time='1'/>");
  cFlyingPath refused(unknown.get(), "p");
  EXPECT_EQ(refused.getEffect(), nullptr);

  // The effect belongs to the path and leaves the manager's list with it.
  {
    auto heart = layout(straight("1"));
    cFlyingPath owned(heart.get(), "p");
    EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  }
  EXPECT_TRUE(m_manager->getExternalEmitters().empty());
}

}  // namespace
