// cMedalObject: one medal of the mission-over screen, a picture with particle
// effects attached at fixed offsets, drawn only while its owner makes it
// visible.
//
// Its layout element is the picture's layout (a guiImage); an optional
// "particles" child lists the effects, each with "name" and "delta" (its
// offset from the picture's laid-out position, taken once when the medal is
// built). The medal owns the picture and the effects; the effects are
// caller-owned emitters that the particle manager advances whether the medal
// shows or not. Effects the manager refuses (unknown, or a slow machine) are
// left out. Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}
class cEmitter;
class guiImage;

class cMedalObject {
 public:
  // A missing child gives an empty medal that never draws.
  cMedalObject(Engine::iXML* parent, const char* childName);
  virtual ~cMedalObject();
  cMedalObject(const cMedalObject&) = delete;
  cMedalObject& operator=(const cMedalObject&) = delete;

  void setVisible(bool visible) { m_visible = visible; }
  bool isVisible() const { return m_visible; }
  // The picture, then each effect at its offset from the picture's position.
  void draw();
  // Where the owner's layout sits on the screen: added to the picture's
  // position and the effects'.
  void setOrigin(const Engine::cVector2& origin);

  guiImage* getPicture() const { return m_picture; }
  const Engine::cVector2& getPosition() const { return m_position; }
  const std::vector<std::pair<cEmitter*, Engine::cVector2>>& getEffects() const {
    return m_effects;
  }

  // Set by the owner; nothing is drawn while it is false.
  bool m_visible = false;

 private:
  guiImage* m_picture = nullptr;
  Engine::cVector2 m_position{0.0f, 0.0f};
  Engine::cVector2 m_origin{0.0f, 0.0f};
  std::vector<std::pair<cEmitter*, Engine::cVector2>> m_effects;
};
