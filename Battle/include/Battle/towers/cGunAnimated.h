// cGunAnimated: a gun's turret sprite with its short recoil: on a shot it
// slides back along the barrel by "animation_delta" at "animation_speed"
// and returns.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

class gfxAnimation2;
namespace Engine {
class iXML;
}

class cGunAnimated {
 public:
  static constexpr std::int32_t kRest = 0;
  static constexpr std::int32_t kOut = 1;
  static constexpr std::int32_t kBack = 2;

  explicit cGunAnimated(Engine::iXML* element);
  virtual ~cGunAnimated();
  cGunAnimated(const cGunAnimated&) = delete;
  cGunAnimated& operator=(const cGunAnimated&) = delete;

  void update(float dt);
  // A running recoil is not restarted.
  void startRecoil();
  void draw(const Engine::cVector2& position, float angle, float scale);

  std::int32_t getState() const { return m_state; }
  float getOffset() const { return m_offset; }
  gfxAnimation2* getAnimation() const { return m_animation; }

 private:
  std::int32_t m_state = kRest;
  float m_offset = 0.0f;
  float m_speed = 25.0f;
  float m_delta = 2.0f;
  gfxAnimation2* m_animation;
};
