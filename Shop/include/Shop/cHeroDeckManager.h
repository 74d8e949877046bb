// cHeroDeckManager: moves hero towers between the deck row and the collection
// row of the shop's collections column. It watches each row's list: while an
// item is dragged out it keeps a floating copy of the tower under the
// pointer and lets the other row mark where it would land; on release it
// asks the other row to take the tower and, when it did, the source row to
// give it up (the tower that the drop pushed out takes its place). A drop
// is tried once; a refused one changes nothing. It also performs the
// "move" button's move.
//
// Hero towers are never lost or copied: a drop goes ahead only while the
// source row still holds the dragged tower at its selection. After a move
// the hero-deck lesson and, when a battle is loaded, its towers bar learn
// of it, and the game is saved at once. The rows are borrowed (the column
// page owns them and this manager).
#pragma once

#include <memory>

#include "Engine/cVector2.h"

class cFloatedSlot;
class cTowersListControl;

class cHeroDeckManager {
 public:
  using FloatedSlot = std::shared_ptr<cFloatedSlot>;
  using Creator = FloatedSlot (cHeroDeckManager::*)();

  cHeroDeckManager() = default;
  cHeroDeckManager(const cHeroDeckManager&) = delete;
  cHeroDeckManager& operator=(const cHeroDeckManager&) = delete;
  virtual ~cHeroDeckManager();

  void setDeck(cTowersListControl* deck) { m_deck = deck; }
  void setCollection(cTowersListControl* collection) { m_collection = collection; }

  // Both directions' drags, then the copies follow the pointer.
  void update(float elapsed);
  void draw();
  FloatedSlot createFloatedFromDeck();
  FloatedSlot createFloatedFromCollection();
  // A dragged tower released at the point: the target takes it and the
  // source gives it up, or nothing changes (false). The drag's own drop.
  bool dropAt(cTowersListControl* source, cTowersListControl* target, cFloatedSlot& copy,
              const Engine::cVector2& point);
  // The move button: the copy's tower to the target's drop place.
  void moveToOther(cTowersListControl* source, cTowersListControl* target, cFloatedSlot* copy,
                   Creator creator);

  cFloatedSlot* getFloatedFromDeck() const { return m_floatedFromDeck.get(); }
  cFloatedSlot* getFloatedFromCollection() const { return m_floatedFromCollection.get(); }
  // Drops tried so far that a target took (for the lesson and the tests).
  int getCompletedMoves() const { return m_completedMoves; }

 private:
  void processDrag(cTowersListControl* source, cTowersListControl* target, FloatedSlot& copy,
                   Creator creator);
  // Target takes the tower at the point, the source gives it up.
  bool transfer(cTowersListControl* source, cTowersListControl* target,
                const Engine::cVector2& point, cFloatedSlot& copy);

  cTowersListControl* m_deck = nullptr;
  cTowersListControl* m_collection = nullptr;
  FloatedSlot m_floatedFromDeck;
  FloatedSlot m_floatedFromCollection;
  int m_completedMoves = 0;
};

// The loaded battle's towers bar takes the game state's deck again; nothing
// without a battle or a bar.
void reloadBattleHeroSlots();
