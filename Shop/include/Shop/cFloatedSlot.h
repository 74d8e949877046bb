// cFloatedSlot: the floating copy of a hero tower that follows the pointer
// while the player drags it out of the deck or the collection. It shows the
// picture of the tower's type (up to four, from the layout's "slots"), then
// the slot base's layers. cCollectionPageFloatedSlot, the copy the shop's
// collections column makes, shows only the picture, or the row's floating
// background when it holds no tower.
//
// Owns its type pictures; the record and the background are borrowed from
// the source row and the game state, which must outlive the copy (the deck
// manager drops the copy at the drop, before the rows change).
#pragma once

#include <array>

#include "Widgets/cTowerHeroSlotBase.h"

class gfxSprite;

namespace Engine {
class iXML;
}

class cFloatedSlot : public cTowerHeroSlotBase {
 public:
  static constexpr int kTypeCount = 4;

  explicit cFloatedSlot(Engine::iXML* element);
  ~cFloatedSlot() override;

  void draw() override;
  void setTowerNode(cHeroTowerProperties* record) override;
  // Picture i from the child at position i of element's "slots", for i
  // below four and below that element's child count.
  virtual void loadTypeSprites(Engine::iXML* element);

  gfxSprite* getCurrentSprite() const { return m_currentSprite; }
  gfxSprite* getTypeSprite(int type) const;
  gfxSprite* getBackground() const { return m_background; }

 protected:
  Engine::cVector2 screenPosition() const { return m_position + m_origin; }
  // The current picture at the screen position, when there is one.
  void drawCurrentSprite();

  gfxSprite* m_currentSprite = nullptr;
  std::array<gfxSprite*, kTypeCount> m_typeSprites{};
};

class cCollectionPageFloatedSlot : public cFloatedSlot {
 public:
  explicit cCollectionPageFloatedSlot(Engine::iXML* element);
  ~cCollectionPageFloatedSlot() override;

  void draw() override;
};
