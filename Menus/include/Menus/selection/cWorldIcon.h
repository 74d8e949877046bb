// cWorldIcon: one world of the world list: its picture, title, a line with
// the stars earned there and a particle decoration. The world selector owns
// the icons, places each one every frame and asks it for hits. An icon
// shrinks with its distance from the screen's horizontal centre and is drawn
// grey in any state but 0 (available).
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

class gfxFont;
class gfxSprite;
class guiUnion;

namespace Engine {
class iXML;
}

class cWorldIcon {
 public:
  // worldNode: the world's catalogue entry ("icon", "title", "particles");
  // selectorNode: the world selector's layout ("info_stars", whose text
  // takes the stars earned and then `secondCount` for its "%d"s).
  cWorldIcon(Engine::iXML* worldNode, float zeroScale, Engine::iXML* selectorNode, int worldIndex,
             int secondCount);
  cWorldIcon(const cWorldIcon&) = delete;
  cWorldIcon& operator=(const cWorldIcon&) = delete;
  virtual ~cWorldIcon();

  void setPosition(const Engine::cVector2& position);
  void draw();
  bool containsPoint(const Engine::cVector2& point);

  std::int32_t m_state = 1;
  float getScale() const { return m_scale; }
  gfxSprite* getIcon() const { return m_icon; }
  gfxFont* getInfoStars() const { return m_infoStars; }
  // The world index the icon was made for.
  int getWorldIndex() const { return m_worldIndex; }

 private:
  Engine::cVector2 m_position{0.0f, 0.0f};
  float m_scale = 1.0f;
  float m_zeroScale = 0.0f;
  float m_titleSize = 1.0f;
  float m_infoSize = 1.0f;
  gfxSprite* m_icon = nullptr;
  gfxFont* m_title = nullptr;
  gfxFont* m_infoStars = nullptr;
  guiUnion* m_particles = nullptr;
  int m_worldIndex = 0;
};
