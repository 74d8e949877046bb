// cBox: the player's base. Drawn whole while lives remain and as ruins when
// none is left; a hit that lowers its health flashes it `count` times, each
// flash a fade out and back of `timeout` seconds per half.
#pragma once

#include <cstdint>
#include <memory>

namespace Engine {
struct cVector2;
class iXML;
}  // namespace Engine
class gfxAnimation2;

class cBox {
 public:
  cBox();
  ~cBox();
  // The "base" element: "count", "timeout", the animations "box" and "ruins"
  // placed with the offset.
  void load(Engine::iXML* node, const Engine::cVector2& offset);
  void update(float dt);
  void draw(bool ruined);
  void setTint(std::uint32_t color);
  // Starts the flashing when idle and the fraction dropped; keeps the fraction.
  void setHealth(float fraction);
  float getHealth() const { return m_health; }
  bool isFlashing() const { return m_fadesLeft > 0; }
  int getCount() const { return m_count; }
  float getTimeout() const { return m_timeout; }

 private:
  std::unique_ptr<gfxAnimation2> m_box;
  std::unique_ptr<gfxAnimation2> m_ruins;
  int m_count = 0;
  float m_timeout = 0.0f;
  float m_health = 1.0f;
  int m_fadesLeft = 0;
  float m_fadeTime = 0.0f;
  std::uint32_t m_tint = 0xFFFFFFFFu;
};
