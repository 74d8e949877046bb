// cCrossroadZone: a circle where enemy paths cross. Vehicles and hedgehogs of
// one path group may be inside at once; an object of another group waits at
// the edge until the zone is empty, so columns of different paths never drive
// through one another.
//
// The zone keeps, for every path (and satellite) that comes within its
// radius, the samples where the path enters and leaves the circle and the
// path's group: paths whose entry points lie within kGroupDistance of each
// other share a group. Paths are borrowed; they must outlive the zone.
#pragma once

#include <vector>

#include "Engine/cVector2.h"

class cPath;
class iCollisionObject;

class cCrossroadZone {
 public:
  // Entry points closer than this (units) put two paths in one group.
  static constexpr float kGroupDistance = 20.0f;

  struct sPathRecord {
    const cPath* path = nullptr;
    unsigned enterSample = 0;
    unsigned exitSample = 0;
    int group = 0;
  };

  cCrossroadZone(int id, float centreX, float centreY, float radius,
                 const std::vector<cPath*>& paths);

  // True when the object may go on: it is on a path the zone does not record,
  // it already holds the zone (and is released once it has left the circle),
  // it holds another zone, it is outside, or it enters now. False while
  // holders of another path group are inside.
  bool checkEnter(iCollisionObject* object);
  // One holder less (never below 0); the object holds no zone afterwards.
  void release(iCollisionObject* object);
  void reset() { m_holders = 0; }

  int getId() const { return m_id; }
  const Engine::cVector2& getCentre() const { return m_centre; }
  float getRadius() const { return m_radius; }
  int getHolders() const { return m_holders; }
  const std::vector<sPathRecord>& getRecords() const { return m_records; }

 private:
  void recordPath(const cPath* path);
  const sPathRecord* findRecord(const cPath* path) const;

  int m_id = 0;
  Engine::cVector2 m_centre;
  float m_radius = 0.0f;
  int m_holders = 0;
  int m_group = -1;  // path group of the current holders
  std::vector<sPathRecord> m_records;
};
