// cTowersListControl: the base of the scrolling rows of hero-tower slots (the
// shop's deck and collection rows). A row reads its layout from the "worlds"
// list of the element handed to load: the element of the current world
// ("world_number") lays the row out, the element of a tower's own world
// gives that tower's look. It owns its list of slot widgets, the empty-slot
// picture and the background of the floating copy of a dragged tower.
//
// The records the slots show are the game state's (not owned): a deck record
// stays in place while the deck changes, a collection record may move or go
// when the collection changes, so a row rebuilds its slots (refresh) before
// it draws or hit-tests them after such a change. Changes go to the game
// state in memory at once; writing the profile is left to the shop.
//
// The base holds what both rows do alike: loading, the rebuild around the
// row's own slots (addSlots), the rebuild a change asked for at the next
// update, and dropping a tower on a usable slot.
//
// cSelectionModifiedListControl: the rows' list, a guiExtendedList that drops
// its selection once, at its owner's request (m_selectionCleared).
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/scroll/guiExtendedList.h"
#include "Progress/cHeroTowerProperties.h"

class cCollectionPageFloatedSlot;
class cGameState;
class cListSlot;
class cTowersListControl;
class gfxSprite;

namespace Engine {
class iXML;
}

class cSelectionModifiedListControl : public guiExtendedList {
 public:
  cSelectionModifiedListControl(std::int32_t id, Engine::iXML* node, cTowersListControl* owner);
  // The list's update, then the one-time selection reset its owner asked for.
  std::int32_t update(float elapsed) override;

  cTowersListControl* m_owner;
};

class cTowersListControl {
 public:
  // Drag states of getListState.
  static constexpr int kListIdle = 0, kListDragItem = 1, kListScroll = 2, kNoList = 4;

  cTowersListControl() = default;
  cTowersListControl(const cTowersListControl&) = delete;
  cTowersListControl& operator=(const cTowersListControl&) = delete;
  virtual ~cTowersListControl();

  virtual void draw();
  // The rebuild a change asked for (setNeedsRefresh), then the list.
  virtual void update(float elapsed);
  // Places the list by "relative_parent_anchor" inside the parent rectangle
  // (centre and size); nothing without a list or an anchor.
  virtual void alignToParent(const Engine::cVector2& parentCentre, const int* parentSize);
  // A tower dropped at the point: true when the row took it; displaced is
  // then the record the drop pushed out (an empty record when none). Here:
  // the usable slot under the point takes it, and the row rebuilds.
  virtual bool pickTowerAt(const Engine::cVector2& point, const cHeroTowerProperties* tower,
                           cHeroTowerProperties& displaced);
  // After a drop the target took: with commit, the selected tower leaves the
  // row and the replacement takes its place. Then the row rebuilds and drops
  // its selection.
  virtual void resetSelection(bool commit, const cHeroTowerProperties& replacement);
  // Marks where a tower dragged to the point would land (the selection).
  // Here: the slot under the point, or none.
  virtual void markDropPosition(const Engine::cVector2& point);
  virtual Engine::cVector2 getSlotSize() { return m_slotSize; }
  // Where the "move" button puts a tower; -1 for none.
  virtual int getDropIndex() { return -1; }
  // The row's layout: the current world's element of node's "worlds" (the
  // slot settings, the list, the floated slot, the slot picture), the usable
  // count grown by getStoredCount, then the slots built. Nothing without
  // that element.
  virtual void load(Engine::iXML* node);
  // Rebuilds the slots from the game state (nothing before load, or without
  // a game state); the selection stays unless a slot could not be made.
  virtual void refresh();
  virtual cHeroTowerProperties takeTowerFromSlot(int index, const cHeroTowerProperties* tower);
  // Usable slots beyond the configured ones that the profile keeps.
  virtual int getStoredCount() { return 0; }

  // A floating copy of the selected tower (the caller owns it), or null: no
  // selection among the usable slots, no record, no "floated_slot" for the
  // tower's world, or slots waiting for their rebuild.
  cCollectionPageFloatedSlot* createFloatedSlot();
  // The selection is a usable slot holding a tower: something a move or a
  // drag can carry (an empty deck slot or a slot for sale is not).
  bool selectionHoldsTower() const;
  // The screen centre of item index (index -1: where the first item goes).
  Engine::cVector2 getItemCenter(int index);
  // kListIdle, kListDragItem, kListScroll, or kNoList.
  int getListState() const;
  int getSelectedIndex() const;
  // Selects and scrolls to it.
  void setSelectedIndex(int index);
  void setNeedsRefresh(bool on) { m_needsRefresh = on; }
  void setSelectionCleared(bool on) { m_selectionCleared = on; }
  void setAcceptOutside(bool on) { m_acceptOutside = on; }
  bool isSelectionCleared() const { return m_selectionCleared; }
  bool needsRefresh() const { return m_needsRefresh; }

  // The extra-slot purchase makes one more slot usable.
  void addUsableSlot() { ++m_slotsInUse; }
  unsigned getSlotsTotal() const { return m_slotsTotal; }
  unsigned getSlotsInUse() const { return m_slotsInUse; }
  cSelectionModifiedListControl* getList() const { return m_list; }
  gfxSprite* getFloatedBackground() const { return m_floatedBackground; }
  gfxSprite* getEmptySlotSprite() const { return m_emptySlotSprite; }

 protected:
  // The list's drop item for the point (nearest item within
  // "distance_to_drop"), -1 for none.
  int dropItemAt(const Engine::cVector2& point);
  // Records the "tower_icon_proto" settings of a world element.
  void loadSlotProto(Engine::iXML* world);
  // The row's own part of load, before the usable count grows by the stored
  // slots (the deck writes its first flag list here).
  virtual void loadStoredSlots() {}
  // The row's own part of load, once the slots' look is known.
  virtual void loadWorld(Engine::iXML* world) {}
  // Adds the row's slots to the emptied list; false when one could not be
  // made (the rest are left out).
  virtual bool addSlots(cGameState& game) = 0;
  // Adds a slot widget showing the record, with the row's empty-slot picture.
  void addSlot(cListSlot* slot, cHeroTowerProperties* record);
  // The rebuild a change asked for, once.
  void refreshIfNeeded();

  Engine::cVector2 m_listPosition;
  bool m_acceptOutside = false;
  std::int32_t m_parentAnchor = -1;
  cSelectionModifiedListControl* m_list = nullptr;
  gfxSprite* m_floatedBackground = nullptr;
  unsigned m_slotsTotal = 0;
  unsigned m_slotsInUse = 0;
  Engine::iXML* m_config = nullptr;
  gfxSprite* m_emptySlotSprite = nullptr;
  Engine::cVector2 m_rankOffset;
  Engine::cVector2 m_heroIconOffset;
  bool m_needsRefresh = false;
  bool m_selectionCleared = false;
  Engine::cVector2 m_slotSize;
};
