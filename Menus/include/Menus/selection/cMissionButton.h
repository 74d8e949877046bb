// cMissionButton: one mission of the mission list: the mission icon at the
// frame of the mission's state (0 not opened, 1 open, 2 and above completed),
// the mission number over it, and for the open mission a marker effect with
// sparkles. Its id is the mission index + 1. A mission that is not opened
// cannot be hovered or clicked.
//
// The icon is shared by many buttons and is not owned: it must outlive them.
// The button owns its number and its two effects.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class cEmitter;
class gfxAnimation2;
class gfxFont;

namespace Engine {
class iXML;
}

class cMissionButton : public guiObject {
 public:
  cMissionButton(std::int32_t id, gfxAnimation2* icon, int state);
  ~cMissionButton() override;

  // Reads the node's "mission_number" (a font with "delta"); nothing without it.
  void setupNumber(int missionIndex, Engine::iXML* node);

  void draw() override;
  std::int32_t update(float elapsed) override { return 0; }
  void clear() override;
  bool hitTest(const Engine::cVector2& point) override;
  bool setPressed(bool down) override;
  void setHovered(bool hovered) override { m_hovered = hovered; }
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  void refreshResources() override {}

  int getState() const { return m_state; }
  gfxFont* getNumber() const { return m_number; }
  cEmitter* getMarker() const { return m_marker; }
  cEmitter* getSparkles() const { return m_sparkles; }

 private:
  bool m_pressed = false;
  gfxAnimation2* m_icon = nullptr;
  int m_state = 0;
  Engine::cVector2 m_position{0.0f, 0.0f};
  gfxFont* m_number = nullptr;
  Engine::cVector2 m_numberOffset{0.0f, 0.0f};
  cEmitter* m_marker = nullptr;
  cEmitter* m_sparkles = nullptr;
};
