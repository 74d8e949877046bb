// guiListItem: gives any widget a fixed hit rectangle (size at the item's
// origin + position) so it can serve as a list item. It owns the inner widget
// and takes its id. Presses and releases both report a click.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class guiListItem : public guiObject {
 public:
  // Takes ownership of inner, which must not be null.
  guiListItem(guiObject* inner, const Engine::cVector2& size);
  ~guiListItem() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  void onShow() override;
  void onHide() override;
  void clear() override;
  bool isFinished() override;
  bool hitTest(const Engine::cVector2& pointer) override;
  bool setPressed(bool down) override;
  void setHovered(bool hovered) override;
  void onDrag(const Engine::cVector2& pointer) override;
  void setColor(std::uint32_t argb) override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  void refreshResources() override;

  guiObject* getInner() const { return m_inner; }
  const Engine::cVector2& getSize() const { return m_size; }

 protected:
  guiObject* m_inner;
  Engine::cVector2 m_size;
  Engine::cVector2 m_position;
};
