// cNotificationBack: the balloon behind a notification, a strip of a left
// piece, a run of middle pieces and a right piece from the "left", "middle"
// and "right" children of its layout element. Owns its three sprites.
#pragma once

#include <memory>

#include "Gui/widgets/guiObject.h"

namespace Engine {
class iXML;
}
class gfxSprite;

class cNotificationBack : public guiObject {
 public:
  // A missing child (or element) leaves that piece out.
  cNotificationBack(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cNotificationBack() override;

  void draw() override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  void refreshResources() override;

  // Enough whole middle pieces that the strip is at least this wide (pixels);
  // nothing changes without the three pieces.
  void setWidth(int width);
  int getMiddleCount() const { return m_middleCount; }
  // The width drawn: left, middle pieces and right.
  int getDrawnWidth() const;

 private:
  int m_middleCount = 1;
  std::unique_ptr<gfxSprite> m_left;
  std::unique_ptr<gfxSprite> m_middle;
  std::unique_ptr<gfxSprite> m_right;
  Engine::cVector2 m_position;
};
