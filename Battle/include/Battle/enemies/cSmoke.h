// cSmoke: a particle effect fixed to a point of a unit's hull ("effects"
// children of a unit type). The unit owns it and places it every step.
#pragma once

#include <string>

#include "Engine/cVector2.h"

class cEmitter;
class cMatrix;
namespace Engine {
class iXML;
}

class cSmoke {
 public:
  // "position" (point on the hull) and "name" (effect); the effect starts at
  // the carrier's position. A refused or unknown effect leaves the smoke idle.
  cSmoke(Engine::iXML* node, const Engine::cVector2& carrierPosition);
  virtual ~cSmoke();
  cSmoke(const cSmoke&) = delete;
  cSmoke& operator=(const cSmoke&) = delete;

  void update(const Engine::cVector2& carrierPosition, const cMatrix& carrierMatrix);
  void setDirection(float angle);
  void draw();

  const Engine::cVector2& getOffset() const { return m_offset; }
  cEmitter* getEffect() const { return m_effect; }
  // Where the last update placed the effect.
  const Engine::cVector2& getPlacedPosition() const { return m_placed; }

 private:
  Engine::cVector2 m_offset;
  cEmitter* m_effect = nullptr;
  std::string m_effectName;
  Engine::cVector2 m_placed;
};

// p on the hull placed with the carrier's matrix at c.
Engine::cVector2 placeOnHull(const Engine::cVector2& p, const Engine::cVector2& c,
                             const cMatrix& m);
