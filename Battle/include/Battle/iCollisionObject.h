// iCollisionObject: what hedgehogs and vehicles (tanks, motorcycles) show of
// themselves to the push chains and the crossroad zones. Objects that meet on
// a path form one column that moves as one; each takes part through these
// operations only.
//
// Progress is a fractional sample index along the object's path and speeds
// are samples per second.
#pragma once

class cPath;
namespace Engine {
struct cVector2;
}

class iCollisionObject {
 public:
  // Hedgehogs, and vehicles (kinds of this interface's getCollisionKind).
  static constexpr int kHedgehog = 0;
  static constexpr int kVehicle = 1;

  virtual ~iCollisionObject() = default;
  virtual float getRadius() = 0;
  virtual const Engine::cVector2* getPosition() = 0;
  virtual float getPathProgress() = 0;
  virtual cPath* getPath() = 0;
  // A hedgehog keeps its sideways offset; a vehicle joins the new path at
  // the sample nearest to where it stands.
  virtual void moveToPath(cPath* path) = 0;
  virtual bool canMove() = 0;
  virtual void setSpeed(float speed) = 0;
  virtual float getSpeed() = 0;
  // The object's own speed: 0 for a hedgehog, a vehicle's wave-scaled speed.
  virtual float getBaseSpeed() = 0;
  // Outside every bridge range of its path (drawn beneath the upper layers).
  virtual bool isUnderBridge() = 0;
  virtual int getCollisionKind() = 0;
  // The crossroad zone the object holds, 0 for none.
  virtual int getCrossroadId() = 0;
  virtual void setCrossroadId(int id) = 0;
  // How hard a vehicle pushes the hedgehogs in front of it; hedgehogs have none.
  virtual float getPressure() { return 0.0f; }
};
