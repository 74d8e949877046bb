// Crossroad zones keep vehicles of different path groups apart.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Battle/cConstructionsManager.h"
#include "Battle/cCrossroadZone.h"
#include "BattleFixture.h"

namespace {

std::unique_ptr<cPath> crossingPath(int id, float x0, float y0, float x1, float y1) {
  auto path = std::make_unique<cPath>(4);
  path->setId(id);
  for (int i = 0; i < 4; ++i)
    path->addBasePoint(Engine::cVector2(x0 + (x1 - x0) * i / 3.0f, y0 + (y1 - y0) * i / 3.0f));
  path->build();
  return path;
}

TEST(CrossroadZoneTest, OneGroupAtATimeAndReleaseOnLeaving) {
  // Paths 1 and 2 cross at (200, 200) from different sides; path 3 enters
  // where path 1 does and shares its group; path 4 passes far away.
  auto p1 = crossingPath(1, 0, 200, 400, 200);
  auto p2 = crossingPath(2, 200, 0, 200, 400);
  auto p3 = crossingPath(3, 0, 205, 400, 215);
  auto p4 = crossingPath(4, 0, 600, 400, 600);
  cCrossroadZone zone(5, 200, 200, 50, {p1.get(), p2.get(), p3.get(), p4.get()});
  ASSERT_EQ(zone.getRecords().size(), 3u);
  EXPECT_EQ(zone.getRecords()[0].group, zone.getRecords()[2].group);
  EXPECT_NE(zone.getRecords()[0].group, zone.getRecords()[1].group);

  battletest::StandingVehicle a(p1.get(), {190, 200});
  battletest::StandingVehicle b(p2.get(), {200, 170});
  battletest::StandingVehicle c(p3.get(), {170, 205});
  battletest::StandingVehicle far(p4.get(), {200, 600});
  EXPECT_TRUE(zone.checkEnter(&a));
  EXPECT_EQ(a.getCrossroadId(), 5);
  EXPECT_FALSE(zone.checkEnter(&b));  // another group is inside
  EXPECT_EQ(b.getCrossroadId(), 0);
  EXPECT_TRUE(zone.checkEnter(&c));  // the same group may follow
  EXPECT_EQ(zone.getHolders(), 2);
  EXPECT_TRUE(zone.checkEnter(&far));  // a path the zone does not know
  // Leaving the circle (zone radius plus own radius) releases the zone.
  a.m_position = Engine::cVector2(300, 200);
  c.m_position = Engine::cVector2(300, 250);
  EXPECT_TRUE(zone.checkEnter(&a));
  EXPECT_TRUE(zone.checkEnter(&c));
  EXPECT_EQ(zone.getHolders(), 0);
  EXPECT_EQ(a.getCrossroadId(), 0);
  EXPECT_TRUE(zone.checkEnter(&b));
  EXPECT_EQ(b.getCrossroadId(), 5);
  zone.release(&b);
  zone.release(&b);
  EXPECT_EQ(zone.getHolders(), 0);
}

TEST(CrossroadZoneTest, ManagerNumbersZonesAndFindsObjectsByReach) {
  cConstructionsManager manager;
  auto p1 = crossingPath(1, 0, 200, 400, 200);
  EXPECT_EQ(manager.addCrossroad({100, 100}, 30, {p1.get()})->getId(), 1);
  EXPECT_EQ(manager.addCrossroad({300, 100}, 30, {p1.get()})->getId(), 2);
  manager.clearCrossroads();
  EXPECT_EQ(manager.addCrossroad({100, 100}, 30, {p1.get()})->getId(), 1);
  battletest::StandingVehicle near(p1.get(), {0, 200}, 10);  // reach 10 + 45
  battletest::StandingVehicle edge(p1.get(), {0, 256}, 10);
  manager.addCollisionObject(&near);
  manager.addCollisionObject(&edge);
  manager.addCollisionObject(&near);
  std::vector<iCollisionObject*> found;
  manager.collectCollisionObjectsInRange({0, 201}, 45, found, false);
  EXPECT_EQ(found, (std::vector<iCollisionObject*>{&near, &edge}));
  found.clear();
  manager.collectCollisionObjectsInRange({0, 201}, 44, found, false);
  EXPECT_EQ(found, (std::vector<iCollisionObject*>{&near}));
  manager.removeCollisionObject(&near);
  manager.removeCollisionObject(&edge);
  found.clear();
  manager.collectCollisionObjectsInRange({0, 201}, 45, found, true);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(manager.findConstructionAt({0, 200}, 45), nullptr);
}

// Objects leave the list from anywhere and come back at its end; the list
// keeps the order they came in, and the first in reach is the first listed.
TEST(CrossroadZoneTest, CollisionObjectsStayInTheOrderTheyCameIn) {
  cConstructionsManager manager;
  auto path = crossingPath(1, 0, 200, 400, 200);
  std::vector<std::unique_ptr<battletest::StandingVehicle>> vehicles;
  for (int i = 0; i < 5; ++i)
    vehicles.push_back(std::make_unique<battletest::StandingVehicle>(
        path.get(), Engine::cVector2(float(i) * 10.0f, 200.0f), 10.0f));
  iCollisionObject* v[5];
  for (int i = 0; i < 5; ++i) v[i] = vehicles[std::size_t(i)].get();
  const auto listed = [&] { return manager.getCollisionObjects(); };
  for (iCollisionObject* object : v) manager.addCollisionObject(object);
  manager.removeCollisionObject(v[2]);
  EXPECT_EQ(listed(), (std::vector<iCollisionObject*>{v[0], v[1], v[3], v[4]}));
  manager.removeCollisionObject(v[2]);  // no longer listed: nothing changes
  manager.removeCollisionObject(v[0]);
  manager.addCollisionObject(v[2]);
  manager.addCollisionObject(v[3]);  // listed already
  manager.addCollisionObject(v[0]);
  EXPECT_EQ(listed(), (std::vector<iCollisionObject*>{v[1], v[3], v[4], v[2], v[0]}));
  manager.removeCollisionObject(v[4]);
  manager.removeCollisionObject(v[1]);
  EXPECT_EQ(listed(), (std::vector<iCollisionObject*>{v[3], v[2], v[0]}));
  std::vector<iCollisionObject*> found;
  manager.collectCollisionObjectsInRange({0, 200}, 25, found, true);
  EXPECT_EQ(found, (std::vector<iCollisionObject*>{v[3]}));
  for (iCollisionObject* object : v) manager.removeCollisionObject(object);
  EXPECT_TRUE(listed().empty());
  manager.addCollisionObject(v[1]);
  EXPECT_EQ(listed(), (std::vector<iCollisionObject*>{v[1]}));
  manager.removeCollisionObject(v[1]);
}

}  // namespace
