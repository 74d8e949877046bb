// cAircraftShadow: the ground shadow of a flyer, drawn "altitude" units below
// it. Loaded from the carrier's child "aircraft": the animation is that
// element itself, or its child named by the part name. Owned by the flyer.
#pragma once

#include <memory>
#include <string>

class gfxAnimation2;
namespace Engine {
class iXML;
}

class cAircraftShadow {
 public:
  explicit cAircraftShadow(const std::string& partName);
  virtual ~cAircraftShadow();

  // Nothing happens when the element has no child "aircraft".
  void load(Engine::iXML* carrier);
  void update(float dt);
  void draw(float x, float y, float angle, float scale);

  bool isLoaded() const { return m_loaded != 0; }
  float getAltitude() const { return m_altitude; }
  gfxAnimation2* getAnimation() const { return m_animation.get(); }

 private:
  float m_altitude = 0.0f;
  int m_loaded = 0;
  std::unique_ptr<gfxAnimation2> m_animation;
  std::string m_partName;
};
