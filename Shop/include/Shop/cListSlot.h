// cListSlot: one slot widget of a hero row (cTowersListControl). It shows the
// hero tower it holds as the picture button of the tower's type (four type
// buttons from the layout, one per hero tower type), over the slot base's
// rank and hero icons; a slot without a tower shows the row's empty-slot
// picture. Pressing the picture selects the slot in its row, which is what
// dragging and the "move" button act on.
//
// cHeroDeckTowerSlot is the deck's slot; cHeroCollectionTowerSlot the
// collection's, which draws a back picture under everything.
//
// The slot owns its type buttons (and the back picture); the record, the
// background and the row are borrowed and must outlive it (the row deletes
// its slots before it changes the game state's collection).
#pragma once

#include <array>
#include <cstdint>

#include "Widgets/cTowerHeroSlotBase.h"

class cTowersListControl;
class gfxSprite;
class guiButtonEx;

namespace Engine {
class iXML;
}

class cListSlot : public cTowerHeroSlotBase {
 public:
  static constexpr int kTypeCount = 4;

  cListSlot(cTowersListControl* owner, std::int32_t id, const Engine::cVector2& heroIconOffset,
            const Engine::cVector2& rankOffset);
  ~cListSlot() override;

  void draw() override;
  bool hitTest(const Engine::cVector2& point) override;
  bool setPressed(bool down) override;
  void setHovered(bool hovered) override;
  void setPosition(const Engine::cVector2& position) override;
  void setOrigin(const Engine::cVector2& origin) override;
  void setTowerNode(cHeroTowerProperties* record) override;
  // Type button i from the element's child at position i (whatever its
  // name), for i 0 to 3; a missing child keeps the button held at i.
  virtual void loadTypeButtons(Engine::iXML* element);

  static void onButtonPress(guiObject* button);
  static void onButtonRelease(guiObject* button);

  void setListIndex(int index) { m_listIndex = index; }
  int getListIndex() const { return m_listIndex; }
  guiButtonEx* getCurrentButton() const { return m_currentButton; }
  guiButtonEx* getTypeButton(int type) const;

 protected:
  // Screen position: own position plus origin.
  Engine::cVector2 screenPosition() const { return m_position + m_origin; }
  // Puts every type button at the slot's place.
  void placeButtons();

  cTowersListControl* m_ownerRow;
  int m_listIndex = -1;
  guiButtonEx* m_currentButton = nullptr;
  std::array<guiButtonEx*, kTypeCount> m_typeButtons{};
};

class cHeroDeckTowerSlot : public cListSlot {
 public:
  cHeroDeckTowerSlot(cTowersListControl* owner, std::int32_t id, Engine::iXML* slots,
                     const Engine::cVector2& heroIconOffset, const Engine::cVector2& rankOffset);
  ~cHeroDeckTowerSlot() override;
};

class cHeroCollectionTowerSlot : public cListSlot {
 public:
  // The world element may be null: the slot then has no buttons and no back.
  cHeroCollectionTowerSlot(cTowersListControl* owner, std::int32_t id, Engine::iXML* world,
                           const Engine::cVector2& heroIconOffset,
                           const Engine::cVector2& rankOffset);
  ~cHeroCollectionTowerSlot() override;

  void draw() override;
  gfxSprite* getBackSprite() const { return m_backSprite; }

 private:
  gfxSprite* m_backSprite = nullptr;
};
