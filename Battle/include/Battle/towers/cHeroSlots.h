// cHeroSlots: the player's hero-tower deck in the left panel of the towers
// bar. One button per owned deck slot shows the hero tower stored in that
// slot of the game state; pressing a filled, affordable slot starts a drag of
// its hero tower (update returns its tower type). Outside the management
// phase empty slots take no room; in it every slot shows, towers can be moved
// into slots, and the slots not owned yet appear as buy buttons whose
// purchase goes through a confirmation dialog.
//
// "hero_towers_additional" in the game state holds one flag per extra slot
// ("0" or "1", each followed by a blank: flag k at character 2k). Flags the
// string lacks count as not bought and are appended when a flag is written.
//
// Deck copy: m_properties is the battle's copy of the deck. Building a hero
// tower empties the game state's slot but not the copy; the battle writes the
// copy back (storeToGameState) when it is restarted or left, so a hero tower
// is never lost. While the hero slots live the game state's profile save
// takes the deck from the copy.
//
// Ownership: owns its widget manager (the slot buttons), the slot sprite,
// the three dialogs and a reference to the towers bar layout, which it reads
// at every rebuild.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Engine/cXML.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/iSerializable.h"

class cBuyHeroSlotsByCoins;
class cBuyHeroSlotsByStars;
class cNotEnoughDlg;
class cSaveReader;
class cTowerBase;
class cTowerHeroSlot;
class gfxSprite;
class guiManager;
class guiObject;
namespace Engine {
class iXML;
}

class cHeroSlots : public iSerializable {
 public:
  // Most deck slots the data may declare, and a save may list.
  static constexpr std::int32_t kMaxSlots = 64;
  static constexpr const char* kAdditionalButton = "slot_additional";

  // The layout document of the towers bar; the hero slots take their own
  // reference to it.
  explicit cHeroSlots(Engine::iXML* layout);
  virtual ~cHeroSlots();
  cHeroSlots(const cHeroSlots&) = delete;
  cHeroSlots& operator=(const cHeroSlots&) = delete;

  // Records: int32 slot total, then the game state's deck slots 1..total.
  void save(Engine::iFile* file) override;
  // Reads the whole stream first; a wrong count or record leaves the deck
  // as it was. The records read go into the game state, then the copy and
  // the buttons are rebuilt.
  void restore(Engine::iFile* file) override;
  // The same checks over a save image, applying nothing.
  bool check(cSaveReader& reader) const;

  virtual void draw();
  // Tutorial bookkeeping and presses: the tower type of the pressed hero
  // slot, else -1.
  virtual std::int32_t update(float elapsed);
  virtual void setPosition(const Engine::cVector2& position);

  void rebuild();
  void storeToGameState(bool rebuild);
  void reloadFromGameState();
  int usedSlotCount() const;
  bool noDialogOpen() const;
  bool dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& point);
  bool placeTowerInSlot(cTowerBase* tower, const Engine::cVector2& point);
  // Icon point of the first slot button, when a slot is owned; untouched
  // otherwise.
  void getFirstSlotPosition(Engine::cVector2* out);
  // Icon point of the slot button of deck slot `slot` (1-based); false and
  // untouched when no such button is shown.
  bool getSlotPosition(int slot, Engine::cVector2* out);
  // The shown slot button under the point when it shows a hero tower; null
  // otherwise.
  cTowerHeroSlot* heroTowerAt(const Engine::cVector2& point) const;
  // The shown slot button under the point, filled or empty; null off them.
  cTowerHeroSlot* slotAt(const Engine::cVector2& point) const;
  // The buy button the buy-a-slot lesson lights now (the next slot, offered
  // for stars, while the lesson waits for its purchase); null otherwise.
  guiObject* lessonBuyButton() const;

  // The purchase steps of the buy buttons: open the confirmation (or the
  // not-enough) dialog for that price and flag.
  void offerSlotForStars(std::int32_t price, std::int32_t flagIndex);
  void offerSlotForCoins(std::int32_t price, std::int32_t flagIndex);
  // The confirmed purchase (currency 1 stars, 2 coins): debits the price
  // once, sets the flag and rebuilds; too little buys nothing (and asks the
  // bank for its page).
  void completePurchase(int currency, std::int32_t price, std::int32_t flagIndex);

  // Bought extra slots: the flags equal to "1".
  static int boughtExtraSlots();
  // Where the bank would open a page ("conversion_page", "buy_page"); empty
  // while no bank exists.
  static void setBankPageOpener(std::function<void(const char* page)> opener);

  std::int32_t getSlotsTotal() const { return m_slotsTotal; }
  std::int32_t getSlotCount() const { return m_slotCount; }
  std::int32_t getSlotsInUse() const { return m_slotsInUse; }
  std::int32_t getAnchor() const { return m_anchor; }
  std::int32_t getPressedWorldNumber() const { return m_pressedWorldNumber; }
  const Engine::cVector2& getIconsDelta() const { return m_iconsDelta; }
  const Engine::cVector2& getVisibleOffset() const { return m_visibleOffset; }
  const Engine::cVector2& getPositionPoint() const { return m_position; }
  const std::vector<cHeroTowerProperties>& getProperties() const { return m_properties; }
  bool isTowerPlaced() const { return m_towerPlaced; }
  void setInputEnabled(bool on) { m_inputEnabled = on; }
  guiManager* getManager() const { return m_manager.get(); }
  cBuyHeroSlotsByStars* getStarsDialog() const { return m_buyByStars.get(); }
  cBuyHeroSlotsByCoins* getCoinsDialog() const { return m_buyByCoins.get(); }
  cNotEnoughDlg* getNotEnoughDialog() const { return m_notEnough.get(); }

 private:
  Engine::iXML* heroElement() const;
  void loadHero(Engine::iXML* hero);
  cTowerHeroSlot* slotButton(int id) const;
  bool inManagement() const;
  // One line naming the layout file and the worlds it has no slots for.
  static void reportWorldsWithoutSlots(const std::vector<unsigned>& worlds);
  void updateTutorials();
  static void onBuyButtonReleased(guiObject* button);

  bool m_inputEnabled = false;
  std::int32_t m_anchor = 0;
  std::int32_t m_slotsTotal = 1;
  std::int32_t m_slotCount = 1;
  std::int32_t m_slotsInUse = 1;
  bool m_towerPlaced = false;
  Engine::cVector2 m_iconsDelta;
  Engine::cVector2 m_rankDelta;
  Engine::cVector2 m_rankIconDelta;
  Engine::cVector2 m_startPos;
  Engine::cVector2 m_visibleOffset;
  Engine::cVector2 m_position;
  std::int32_t m_pressedWorldNumber = -1;
  std::unique_ptr<guiManager> m_manager;
  std::unique_ptr<gfxSprite> m_slotSprite;
  std::vector<cHeroTowerProperties> m_properties;
  Engine::iXML* m_layout = nullptr;
  // Our own reference to the layout while it is a managed document.
  Engine::cResourceHandle<Engine::cXML> m_layoutHandle;
  // What the slot buttons show: the game state's records at the last
  // rebuild (the buttons keep pointers into it).
  std::vector<cHeroTowerProperties> m_shown;
  // The deck's worlds the layout has no slots for, each said once a battle.
  std::set<unsigned> m_worldsWithoutSlots;
  std::unique_ptr<cBuyHeroSlotsByStars> m_buyByStars;
  std::unique_ptr<cBuyHeroSlotsByCoins> m_buyByCoins;
  std::unique_ptr<cNotEnoughDlg> m_notEnough;
};
