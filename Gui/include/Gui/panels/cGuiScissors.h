// cGuiScissors: an invisible widget that switches the renderer's clip
// rectangle when it is drawn. A sized group clips everything drawn after it
// (the widgets above it in depth, and whatever the frame draws later) to its
// rectangle; a group of size (0, 0) switches clipping off. Clips do not nest:
// a new rectangle replaces the one in force, and switching off does not
// restore an outer one. Hit tests are not limited by the clip.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

namespace Engine {
class iXML;
}

class cGuiScissors : public guiObject {
 public:
  // Reads "deep", "position", "scissors_size", "anchor", "visible", "enable".
  cGuiScissors(std::int32_t id, Engine::iXML* node);
  ~cGuiScissors() override = default;

  // Flushes the renderer, then sets or clears its clip. A hidden group
  // touches neither.
  void draw() override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  std::int32_t getAnchor() override { return m_anchor; }
  void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
  bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
  void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
  void refreshResources() override {}

  const Engine::cVector2& getScissorsSize() const { return m_size; }

 private:
  Engine::cVector2 m_position{0.0f, 0.0f};
  Engine::cVector2 m_size{0.0f, 0.0f};  // width, height
  bool m_anchorRelativeParent = true;
  std::int32_t m_anchor = 0;
};
