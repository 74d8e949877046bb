// guiImage: one sprite as a widget (a background, an icon, a frame). Passive:
// its hit test is false, so the widgets below it receive the pointer. The
// image owns its sprite. Built from a missing child element it has no sprite:
// it then draws nothing and reports position (0, 0) and anchor 0.
#pragma once

#include <cstdint>

#include "Gui/widgets/guiObject.h"

class gfxSprite;

namespace Engine {
class iXML;
}

class guiImage : public guiObject {
 public:
  // The node is a sprite layout; "deep" gives the depth.
  guiImage(std::int32_t id, Engine::iXML* node);
  // Reads the named child of parent; a missing child gives no sprite.
  guiImage(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~guiImage() override;

  void draw() override;
  void setColor(std::uint32_t argb) override;
  const Engine::cVector2& getPosition() override;
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override;
  void setAnchor(std::int32_t anchor) override;
  bool isAnchorRelativeParent() override;
  void setAnchorRelativeParent(bool relative) override;
  void refreshResources() override;
  // Takes ownership and deletes the previous sprite (unless it is the same).
  virtual void setSprite(gfxSprite* sprite);

  gfxSprite* getSprite() const { return m_sprite; }

 protected:
  gfxSprite* m_sprite = nullptr;
};
