// cAnimParts: an animated sprite fixed to a point of a unit's hull and turned
// with it ("animations" children of a unit type). Owned by the unit.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/cVector2.h"

class gfxAnimation2;
class cMatrix;
namespace Engine {
class iXML;
}

class cAnimParts {
 public:
  explicit cAnimParts(Engine::iXML* node);
  virtual ~cAnimParts();

  void update(const Engine::cVector2& carrierPosition, float carrierAngle,
              const cMatrix& carrierMatrix);
  void updateAnimation(float dt);
  void setColor(std::uint32_t color);
  void draw(const float& scale);

  const Engine::cVector2& getPosition() const { return m_position; }
  float getAngle() const { return m_angle; }
  gfxAnimation2* getAnimation() const { return m_animation.get(); }

 private:
  std::unique_ptr<gfxAnimation2> m_animation;
  float m_angle = 0.0f;
  Engine::cVector2 m_offset;
  Engine::cVector2 m_position;
};
