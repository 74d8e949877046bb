/*
 * Builds short paths from a few base points and checks the samples made from them, first on
 * cSplinePath and then on cPath, which adds satellite links and bridges. Base points go in first,
 * build or rebuild turns them into samples, and the later queries work on sample indices, some of
 * them fractional. A satellite counts its holders, and destroying either end of a link undoes it.
 * The debug sink and the random seed are engine-wide state, so the tests that depend on them set
 * them themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Gfx/path/cPath.h"
#include "Gfx/path/cSplinePath.h"

using Engine::cVector2;

namespace {

// Captures the debug output for the length of a test.
struct DebugCapture {
  std::vector<std::string> lines;
  DebugCapture() {
    // The sink keeps a pointer to this object, so the capture must stay where it was constructed
    // until its destructor takes the sink away.
    Engine::setDebugSink([this](const std::string& s) { lines.push_back(s); });
  }
  ~DebugCapture() { Engine::setDebugSink(nullptr); }
};

template <class Path>
void addPoints(Path& path, std::initializer_list<cVector2> points) {
  for (const cVector2& p : points) path.addBasePoint(p);
}

// A horizontal path at height y from x0 to x0 + 200.
void buildLine(cSplinePath& path, float y, float x0 = 0.0f) {
  // Three points are the fewest that build accepts. The phantom ends it adds let the samples run
  // over the whole stretch from x0 to x0 + 200.
  addPoints(path, {{x0, y}, {x0 + 100.0f, y}, {x0 + 200.0f, y}});
  path.build();
}

}  // namespace

TEST(SplinePathTest, ThreeBasePointsAreEnoughTwoAreNot) {
  DebugCapture log;
  cSplinePath three;
  addPoints(three, {{0, 0}, {100, 50}, {200, 0}});
  EXPECT_TRUE(three.build());
  // A phantom mirrors the neighbour through the end point: 2 * (0, 0) - (100, 50) gives (-100,
  // -50) in front, and 2 * 200 - 100 gives x 300 at the back.
  EXPECT_EQ(three.getBasePointCount(), 5u);  // the phantom ends stay
  EXPECT_EQ(three.getBasePoints().front().x, -100.0f);
  EXPECT_EQ(three.getBasePoints().front().y, -50.0f);
  EXPECT_EQ(three.getBasePoints().back().x, 300.0f);
  EXPECT_GT(three.getSampleCount(), 100u);
  EXPECT_TRUE(log.lines.empty());

  // With none, one or two points, build makes no samples, adds no phantoms and writes one debug
  // line, hence three lines after the loop.
  for (auto points : {std::vector<cVector2>{}, std::vector<cVector2>{{0, 0}},
                      std::vector<cVector2>{{0, 0}, {10, 10}}}) {
    cSplinePath few;
    for (const cVector2& p : points) few.addBasePoint(p);
    few.build();
    EXPECT_EQ(few.getSampleCount(), 0u);
    EXPECT_EQ(few.getBasePointCount(), points.size());
  }
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("** Path should contain 4 or more base points!"), std::string::npos);
}

TEST(SplinePathTest, SamplesAreHalfAUnitApartAndSpanTheBasePoints) {
  cSplinePath line;
  buildLine(line, 7.0f);
  cVector2 first, last, prev, cur;
  ASSERT_TRUE(line.getSample(0, &first));
  ASSERT_TRUE(line.getSample(line.getSampleCount() - 1, &last));
  EXPECT_NEAR(first.x, 0.0f, 1e-3f);
  EXPECT_NEAR(first.y, 7.0f, 1e-4f);
  EXPECT_GT(last.x, 199.0f);
  // Steps of exactly 0.5 would give 200 / 0.5 + 1 = 401 samples. No step is shorter, so that is
  // the upper limit, and slightly longer steps lower the count.
  EXPECT_GT(line.getSampleCount(), 360u);  // 200 units in steps of 0.5 or a little more
  EXPECT_LE(line.getSampleCount(), 401u);
  for (unsigned i = 1; i < line.getSampleCount(); ++i) {
    line.getSample(i - 1, &prev);
    line.getSample(i, &cur);
    EXPECT_GE(std::fabs(cur.x - prev.x), 0.5f);
    EXPECT_LT(cur.x - prev.x, 0.56f);
  }
  // Valid indices end at the count minus one; the count itself is refused.
  EXPECT_FALSE(line.getSample(line.getSampleCount(), &cur));

  // A curve through repeated base points makes no zero-length steps either.
  cSplinePath repeated;
  addPoints(repeated, {{0, 0}, {0, 0}, {0, 0}, {40, 0}, {40, 0}});
  repeated.build();
  for (unsigned i = 1; i < repeated.getSampleCount(); ++i) {
    repeated.getSample(i - 1, &prev);
    repeated.getSample(i, &cur);
    EXPECT_TRUE(std::fabs(cur.x - prev.x) >= 0.5f || std::fabs(cur.y - prev.y) >= 0.5f);
  }
}

TEST(SplinePathTest, BuildAppendsRebuildStartsAfresh) {
  cSplinePath path;
  addPoints(path, {{0, 0}, {100, 30}, {200, 0}, {300, 60}});
  const std::vector<cVector2> bases = path.getBasePoints();
  // Unlike build, rebuild leaves the base points as they were given, without phantoms, so calling
  // it again yields the same number of samples.
  path.rebuild();
  const unsigned once = path.getSampleCount();
  EXPECT_EQ(path.getBasePointCount(), 4u);
  path.rebuild();
  EXPECT_EQ(path.getSampleCount(), once);
  ASSERT_EQ(path.getBasePointCount(), bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i)
    EXPECT_FALSE(path.getBasePoints()[i].differs(bases[i]));

  path.build();
  path.build();  // phantoms of the phantoms, and a second run of samples
  // Two phantoms per build take the four base points to six and then to eight. Samples are added
  // behind those already there, so the count passes that of a single run.
  EXPECT_EQ(path.getBasePointCount(), 8u);
  EXPECT_GT(path.getSampleCount(), 2 * once - 10);
}

TEST(SplinePathTest, PointsBetweenSamples) {
  cSplinePath line;
  buildLine(line, 0.0f);
  const unsigned n = line.getSampleCount();
  cVector2 a, b, p;
  line.getSample(2, &a);
  line.getSample(3, &b);
  // The whole part of 2.25 picks sample 2 and the fraction moves a quarter of the way towards
  // sample 3.
  ASSERT_TRUE(line.getPointAt(2.25f, &p));
  EXPECT_NEAR(p.x, a.x + (b.x - a.x) * 0.25f, 1e-4f);
  ASSERT_TRUE(line.getPointAt(float(n - 1), &p));
  line.getSample(n - 1, &b);
  EXPECT_EQ(p.x, b.x);
  ASSERT_TRUE(line.getPointAt(float(n) - 0.5f, &p));  // the last sample repeats
  EXPECT_EQ(p.x, b.x);
  // The range has to be checked on the float: -0.5 would truncate to the valid index 0, and
  // converting 1e30 or NaN to an integer is undefined.
  for (float bad : {float(n), -0.5f, 1e30f, NAN}) EXPECT_FALSE(line.getPointAt(bad, &p)) << bad;
}

TEST(SplinePathTest, AnglesAlongThePath) {
  cSplinePath down;
  addPoints(down, {{0, 0}, {0, 100}, {0, 200}});
  down.build();
  // Angles are in radians. Heading straight down is a step of (0, +d), a quarter turn or pi / 2.
  EXPECT_NEAR(down.getAngleAt(0), 1.5707964f, 1e-5f);  // y grows down the screen
  EXPECT_EQ(down.getAngleAt(0), down.getAngleAt(1));
  // An index past the end is clamped to the last sample, while a path without samples answers 0.
  EXPECT_EQ(down.getAngleAt(100000), down.getAngleAt(down.getSampleCount() - 1));

  cSplinePath empty;
  EXPECT_EQ(empty.getAngleAt(0), 0.0f);
  EXPECT_EQ(empty.getAngleAt(5), 0.0f);
}

TEST(SplinePathTest, NearestSamples) {
  cSplinePath line;
  buildLine(line, 0.0f);
  cVector2 s;
  const unsigned near = line.findNearestSample(50.2f, 10.0f);
  line.getSample(near, &s);
  EXPECT_NEAR(s.x, 50.2f, 0.3f);
  // On a straight line the distance has a single minimum, so walking up from the first sample or
  // down from the last ends at the same place as the full search.
  EXPECT_EQ(line.findNearestSampleFrom(50.2f, 10.0f, 0), near);
  EXPECT_EQ(line.findNearestSampleFrom(50.2f, 10.0f, line.getSampleCount() - 1), near);
  EXPECT_EQ(line.findNearestSampleFrom(50.2f, 10.0f, 1000000), near);  // start clamped

  // The local search stops at the first sample that is not closer.
  cSplinePath hairpin;
  addPoints(hairpin, {{0, 0}, {100, 0}, {100, 40}, {0, 40}});
  hairpin.build();
  // The target is the path's far end. From sample 0, 40 units away, the path first runs right and
  // gets farther off, so the local search stays near the start while the full search finds the
  // end.
  const unsigned global = hairpin.findNearestSample(0.0f, 40.0f);
  EXPECT_GT(global, hairpin.getSampleCount() / 2);
  EXPECT_LT(hairpin.findNearestSampleFrom(0.0f, 40.0f, 0), global);

  cSplinePath empty;
  // An empty path also answers 0, so the result alone does not prove that there is a sample; check
  // the count first.
  EXPECT_EQ(empty.findNearestSample(1.0f, 1.0f), 0u);
  EXPECT_EQ(empty.findNearestSampleFrom(1.0f, 1.0f, 7), 0u);
}

TEST(SplinePathTest, EditingBasePoints) {
  cSplinePath path;
  EXPECT_EQ(path.insertBasePoint({5, 5}), 0);
  addPoints(path, {{100, 0}, {200, 0}});
  // The list is (5, 5), (100, 0), (200, 0) here, so the new point takes index 2 and pushes (200,
  // 0) to 3.
  EXPECT_EQ(path.insertBasePoint({110, 0}), 2);  // right after (100, 0)
  EXPECT_EQ(path.getBasePoints()[2].x, 110.0f);
  path.removeBasePoint(0);
  // An index past the end is ignored, so only the first removal counts and four points become
  // three.
  path.removeBasePoint(10);
  ASSERT_EQ(path.getBasePointCount(), 3u);
  EXPECT_EQ(path.getBasePoints()[0].x, 100.0f);
}

TEST(PathTest, SatelliteLinksSurviveAnyDestructionOrder) {
  auto main = std::make_unique<cPath>();
  auto alt = std::make_unique<cPath>();
  EXPECT_EQ(main->getId(), -1);
  main->addSatellitePath(alt.get());
  main->addSatellitePath(alt.get());
  // Adding the same satellite twice makes two links, and one removal undoes just one of them.
  EXPECT_EQ(alt->getHolderCount(), 2);
  EXPECT_TRUE(main->hasSatellitePath(alt.get()));
  main->removeSatellitePath(alt.get());
  EXPECT_EQ(alt->getHolderCount(), 1);
  main->removeSatellitePath(main.get());  // not there: nothing
  EXPECT_EQ(alt->getHolderCount(), 1);

  // The satellite goes first: the holder forgets it (the sanitizer checks).
  alt.reset();
  EXPECT_FALSE(main->hasSatellitePath(nullptr));
  EXPECT_TRUE(main->getSatellites().empty());

  auto other = std::make_unique<cPath>();
  main->addSatellitePath(other.get());
  // Destroying the holder releases its links too, so the surviving satellite counts no holders.
  main.reset();
  EXPECT_EQ(other->getHolderCount(), 0);
}

TEST(PathTest, BridgesAreRecordedWhereBothEndsLieOnThePath) {
  cPath main, near, far;
  buildLine(main, 0.0f);
  buildLine(near, 40.0f);
  buildLine(far, 200.0f);
  main.addSatellitePath(&near);
  main.addSatellitePath(&far);
  // Enter and exit 60 units below the main path, 20 from the near satellite.
  main.addBridge(50.0f, 60.0f, 150.0f, 60.0f);
  // Both points are 60 units from main, 20 from near and 140 from far. With a limit of 50, the
  // call on main records the bridge only on its satellite near.
  EXPECT_TRUE(main.getBridges().empty());
  ASSERT_EQ(near.getBridges().size(), 1u);
  EXPECT_TRUE(far.getBridges().empty());
  const auto [first, second] = near.getBridges()[0];
  EXPECT_LT(first, second);

  // Exit before enter still gives an ordered range; exactly 50 counts as near.
  cVector2 enter;
  main.getSample(300, &enter);
  // Sample 300 lies near x 150 and the exit at x 50, so the indices arrive in falling order and
  // are stored swapped.
  main.addBridge(enter.x, enter.y + 50.0f, 50.0f, 0.0f);
  ASSERT_EQ(main.getBridges().size(), 1u);
  const auto [a, b] = main.getBridges()[0];
  EXPECT_LT(a, b);
  EXPECT_TRUE(main.isOnBridge(float(a)));
  EXPECT_TRUE(main.isOnBridge((a + b) / 2.0f));
  EXPECT_FALSE(main.isOnBridge(float(b) + 0.5f));
  // Ten samples from an end still counts as near it; the middle, about a hundred samples from both
  // ends, does not.
  EXPECT_TRUE(main.isNearBridgeEnd(float(a) + 10.0f));
  EXPECT_FALSE(main.isNearBridgeEnd((a + b) / 2.0f));
  EXPECT_FALSE(far.isNearBridgeEnd(3.0f));
}

TEST(PathTest, CyclicSatellitesRecordEachBridgeOnce) {
  cPath a, b;
  buildLine(a, 0.0f);
  buildLine(b, 10.0f);
  a.addSatellitePath(&b);
  b.addSatellitePath(&a);
  // With a linked to itself and to b, and b back to a, passing a bridge along the links would
  // never end, or would record it twice, unless visited paths are skipped.
  a.addSatellitePath(&a);
  a.addBridge(20.0f, 5.0f, 120.0f, 5.0f);
  EXPECT_EQ(a.getBridges().size(), 1u);
  EXPECT_EQ(b.getBridges().size(), 1u);
}

TEST(PathTest, RandomSatelliteAndItsMatchingSample) {
  cPath main, alt1, alt2;
  buildLine(main, 0.0f);
  buildLine(alt1, 20.0f);
  buildLine(alt2, -20.0f, 50.0f);
  unsigned index = 12345;
  EXPECT_EQ(main.pickRandomSatellite(10, &index), nullptr);
  main.addSatellitePath(&alt1);
  main.addSatellitePath(&alt2);
  // A sample index equal to the count is refused like an empty satellite list, and the caller's
  // index stays untouched in both cases.
  EXPECT_EQ(main.pickRandomSatellite(main.getSampleCount(), &index), nullptr);
  EXPECT_EQ(index, 12345u);

  Engine::seedRandom(7);
  std::vector<cPath*> picks;
  for (int i = 0; i < 20; ++i) {
    cPath* s = main.pickRandomSatellite(200, &index);
    ASSERT_NE(s, nullptr);
    picks.push_back(s);
    cVector2 here, there;
    main.getSample(200, &here);
    s->getSample(index, &there);
    // The match goes by position, not by equal index: alt2 starts at x 50, so its sample level
    // with main's 200 has an index about 100 lower.
    EXPECT_NEAR(there.x, here.x, 0.6f);  // the sample level with this one
  }
  // The same seed must give the same sequence of picks.
  Engine::seedRandom(7);
  for (cPath* expected : picks) EXPECT_EQ(main.pickRandomSatellite(200, &index), expected);
  EXPECT_NE(std::count(picks.begin(), picks.end(), &alt1), 0);
  EXPECT_NE(std::count(picks.begin(), picks.end(), &alt2), 0);
}
