// cTowerStars: draws frames first .. end - 1 of a rank icon in a row,
// `delta` apart: centred on its position (align 0), leftwards from it
// (align 2) or rightwards (any other align). The icon is borrowed.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class gfxAnimation2;

namespace Engine {
class iXML;
}

class cTowerStars : public guiObject {
 public:
  // "deep", "delta", "position" and "align" of the parent's named child.
  cTowerStars(std::int32_t id, Engine::iXML* parent, const char* childName);

  void draw() override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  void refreshResources() override {}

  void setFrames(int first, int end) {
    m_firstFrame = first;
    m_endFrame = end;
  }
  void setIcon(gfxAnimation2* icon) { m_icon = icon; }
  int getFirstFrame() const { return m_firstFrame; }
  int getEndFrame() const { return m_endFrame; }
  gfxAnimation2* getIcon() const { return m_icon; }

 private:
  int m_firstFrame = 0;
  int m_endFrame = 0;
  int m_align = 1;
  float m_delta = 0.0f;
  gfxAnimation2* m_icon = nullptr;
  Engine::cVector2 m_position;
};
