// cHeroCollection: the collection row of the shop's collections column. One
// slot per hero tower of the game state's collection, in order, and a
// caption whose first "%d" shows the number of towers.
//
// Its usable count is the layout's "slots_in_use" plus the profile's
// "hero_towers_in_collection_additional" (the towers the collection holds
// beyond it); a tower dropped here is inserted before the nearest slot (after
// it when dropped right of its centre). A drop changes the collection under
// the slots, so they are neither drawn nor hit-tested until the row has
// rebuilt them at its next update.
#pragma once

#include <string>

#include "Shop/cTowersListControl.h"

class guiText;

class cHeroCollection : public cTowersListControl {
 public:
  cHeroCollection() = default;
  ~cHeroCollection() override;

  void draw() override;
  void alignToParent(const Engine::cVector2& parentCentre, const int* parentSize) override;
  bool pickTowerAt(const Engine::cVector2& point, const cHeroTowerProperties* tower,
                   cHeroTowerProperties& displaced) override;
  void resetSelection(bool commit, const cHeroTowerProperties& replacement) override;
  void markDropPosition(const Engine::cVector2& point) override;
  int getDropIndex() override;
  // The caption's count, then the slots.
  void refresh() override;
  cHeroTowerProperties takeTowerFromSlot(int index, const cHeroTowerProperties* tower) override;
  int getStoredCount() override;

  guiText* getCaption() const { return m_caption; }

 private:
  // The caption.
  void loadWorld(Engine::iXML* world) override;
  bool addSlots(cGameState& game) override;
  // Where a tower dropped at the point goes: before the nearest item, or
  // after it right of its centre; the item count for an empty list; -1 when
  // the nearest item cannot be had.
  int insertPositionAt(const Engine::cVector2& point);

  guiText* m_caption = nullptr;
  Engine::cVector2 m_captionPosition;
  std::wstring m_captionPattern;
};
