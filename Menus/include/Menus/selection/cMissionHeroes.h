// cMissionHeroes: the player's hero-tower deck inside the briefing, shown and
// not edited: one slot per deck slot in use with the hero tower the game
// state keeps there, then one locked button per additional slot not yet
// unlocked. It tells the briefing whether the deck holds a hero tower.
//
// Layout: the "heroes_deck" element of the briefing's layout, with one entry
// per world number under "worlds" ("slots_settings", "list", "tower_icon_proto",
// "slots" with one picture per hero tower type, "additional_slot"). The entry of the current world gives the counts
// and the row; a hero tower's slot takes the entry of its own world, or the
// current world's when its world has none.
//
// The row is placed against the screen once, when the deck loads. The deck
// owns its slot widgets and the slot background they share.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/cVector2.h"

class gfxSprite;
class guiButton;
class guiManager;

namespace Engine {
class iXML;
}

class cMissionHeroes {
 public:
  cMissionHeroes();
  cMissionHeroes(const cMissionHeroes&) = delete;
  cMissionHeroes& operator=(const cMissionHeroes&) = delete;
  ~cMissionHeroes();

  // Without an entry for the current world nothing loads and refresh does nothing.
  void load(Engine::iXML* node);
  // Rebuilds the row from the game state's deck.
  void refresh();
  // "1" flags in the game state's "hero_towers_additional".
  int countUnlockedAdditionalSlots() const;
  void draw();
  // Places the row against a parent rectangle by the list's anchor.
  void layout(const Engine::cVector2& parentCentre, const Engine::cVector2& parentSize);

  bool hasHeroInDeck() const { return m_hasHeroInDeck; }
  int getSlotsTotal() const { return m_slotsTotal; }
  int getSlotsInUse() const { return m_slotsInUse; }
  // Locked buttons in the last refresh.
  int getLockedShown() const { return m_lockedShown; }
  // Deck slots in the last refresh.
  int getSlotsShown() const { return m_slotsShown; }
  guiManager* getList() const { return m_list.get(); }
  // The tower picture that deck slot `index` (0-based) shows: the picture of
  // its hero tower's type; null for an empty slot, a locked one, or a type
  // its world's "slots" has no picture for.
  guiButton* getTowerPicture(int index) const;

 private:
  Engine::iXML* m_layout = nullptr;
  std::unique_ptr<guiManager> m_list;
  std::unique_ptr<gfxSprite> m_slotBackground;
  int m_slotsTotal = 0;
  int m_slotsInUse = 0;
  int m_slotsShown = 0;
  int m_lockedShown = 0;
  Engine::cVector2 m_rankDelta;
  Engine::cVector2 m_rankIconDelta;
  Engine::cVector2 m_slotSize{100.0f, 100.0f};
  // The list's offset from its anchor point, and that anchor (-1: none).
  Engine::cVector2 m_listOffset;
  std::int32_t m_anchor = -1;
  // Screen position of the first slot.
  Engine::cVector2 m_listPosition;
  bool m_hasHeroInDeck = false;
};
