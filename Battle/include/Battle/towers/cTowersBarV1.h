// cTowersBarV1: the battle's build bar at the bottom of the screen. Two
// sliding panels: the left one carries the hero-tower deck, the right one up
// to four priced tower slots (cTowerSlot) of the current world. The player
// opens and closes a panel with its button or by dragging it sideways;
// pressing an affordable slot and moving the pointer more than "hide_length"
// away turns the press into a build request (update returns the tower type),
// which the battle hands to the towers manager. While a tower is dragged the
// whole bar slides down out of view and comes back on release.
//
// Ownership: the bar owns its two widget managers (and their widgets), the
// drag tracker, both slides and the hero slots (cHeroSlots, the left panel's
// deck). The battle creates one bar per battle,
// updates it every simulation step and draws it in the HUD pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Battle/towers/cTowersBarPanelSlide.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Progress/iSerializable.h"

class cHeroSlots;
class cSaveReader;
class cToolTipBack;
class cTowerBase;
class cTowerSlot;
class cVerticalHorizontalDragAdnDropBase;
struct ToolTipTarget;
class guiButtonEx;
class guiImage;
class guiManager;
class guiObject;
namespace Engine {
class iXML;
}

class cTowersBarV1 : public iSerializable {
 public:
  static constexpr const char* kLayoutPath = "game/towers_bar_v1.xml";
  static constexpr int kMaxTowerSlots = 4;
  // The slot of the anti-tank tower (the third), which the first tank's
  // lesson calls for.
  static constexpr int kAntitankSlot = 2;
  // Visibility of the whole bar.
  static constexpr std::int32_t kHidden = 0, kShowing = 1, kShown = 2, kHiding = 3;
  // Widget ids.
  static constexpr std::int32_t kDoneButton = 1, kTip = 2, kLeftButton = 3, kLeftBack = 4,
                                kRightButton = 5, kRightBack = 6;
  // Speed of the bar sliding down and back, units per second.
  static constexpr float kHideSpeed = 300.0f;
  // Seconds the buy-a-slot lesson's words stand on the screen before the
  // done button ends the hero phase without a question (see
  // holdDoneForBuySlotWords).
  static constexpr float kBuySlotReadSeconds = 1.0f;

  cTowersBarV1();
  virtual ~cTowersBarV1();
  cTowersBarV1(const cTowersBarV1&) = delete;
  cTowersBarV1& operator=(const cTowersBarV1&) = delete;

  // One step of input and animation: the tower type whose drag has just
  // begun, else -1; then *heroFlag (when given) tells whether it came from a
  // hero slot and getDraggedWorldNumber the tower tree's world.
  std::int32_t update(float elapsed, bool* heroFlag);
  // Draws the bar; after a change of the screen's size the panels move to
  // their new places first.
  void draw();
  void setManagementMode(bool on);
  void layoutPanels();
  // The battle's copy of the hero deck goes back into the game state (and
  // the buttons are made again when asked): when the battle is restarted or
  // left.
  void storeHeroSlots(bool rebuild);
  // The copy is taken from the game state's deck again (the buttons stay).
  void reloadHeroSlots();
  // The copy taken again, the buttons made again and the panels put where
  // they rest for the new number of hero slots (in the management phase the
  // hero panel's open point follows): at mission start, at the end of the
  // hero-tower phase and after each change in that phase.
  void reloadHeroSlotsAndPanels();
  bool isFieldInputFree() const;
  // The button that ends the hero-tower management phase; shown only then.
  guiButtonEx* getDoneButton() const { return m_doneButton; }
  // The tower slot a lesson calls for now, which glows: the anti-tank slot
  // while the first tank's lesson is at its call (stage 2); else -1. The
  // lessons' hands give way to it (see cTutorialTowerDeployment).
  int calledSlot() const;
  // Icon point of tower slot index + 1; untouched for a missing slot.
  void getSlotButtonPosition(int index, Engine::cVector2* out);
  // Icon point of the button of hero deck slot `slot` (1-based); false and
  // untouched when it is not shown.
  bool getHeroSlotButtonPosition(int slot, Engine::cVector2* out);
  // The hero slots' part of dragging a field tower in the management phase.
  bool dropTowerOnSlot(cTowerBase* tower, const Engine::cVector2& screen);
  bool placeTowerInSlot(cTowerBase* tower, const Engine::cVector2& screen);
  void rebuildHeroSlots();

  // The mid-mission save stream: the hero slots' stream (the slot total,
  // then the game state's deck records); nothing without a file. check
  // reads the same bytes and applies nothing.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  bool check(cSaveReader& reader) const;

  cTowersBarPanelSlide& leftSlide() { return m_leftSlide; }
  cTowersBarPanelSlide& rightSlide() { return m_rightSlide; }
  cTowerSlot* getTowerSlot(int index) const;
  int getTowerSlotCount() const { return m_towerSlotCount; }
  std::int32_t getState() const { return m_state; }
  float getHideOffset() const { return m_hideOffset; }
  float getHideLength() const { return m_hideLength; }
  std::int32_t getDraggedWorldNumber() const { return m_draggedWorldNumber; }
  bool isPressPending() const { return m_pressPending; }
  bool isManagementMode() const { return m_managementMode; }
  guiManager* getRightManager() const { return m_rightManager.get(); }
  guiManager* getLeftManager() const { return m_leftManager.get(); }
  cHeroSlots* getHeroSlots() const { return m_heroSlots.get(); }
  cToolTipBack* getTip() const { return m_tip; }
  // The text key the balloon shows now (untranslated); empty while hidden.
  const std::wstring& getTipKey() const { return m_tipShownKey; }
  // The hero phase with no tower of the player's standing on the field:
  // nothing can go into the deck, and the done button is the way on.
  bool nothingToKeep() const;
  // In the hero phase, while the buy-a-slot lesson lights its buy button and
  // a tower of the player still stands on the field: that button, which the
  // lesson's words name; else null.
  guiObject* buySlotWordsTarget() const;
  // Every part of the bar the screen shows (backs, arrows, the tower slots
  // with their prices outside the hero phase, the hero slots, the done
  // button): what a hint at the bar leaves in view.
  void keepInView(ToolTipTarget& around) const;
  // The same parts where they stand once the bar is shown again: while a
  // tower is carried the bar slides out of view, and comes back on release.
  void keepInViewWhenShown(ToolTipTarget& around);

 private:
  void loadLayout(Engine::iXML* layout);
  int usedHeroSlots() const;
  int shownHeroSlots() const;
  void onLeftButton();
  void onRightButton();
  void updateButtonStates();
  void updateLeftStart();
  void updateLeftTarget();
  void updateRightStart();
  void placeLeftPanel(const Engine::cVector2& p);
  void placeRightPanel(const Engine::cVector2& p);
  void placePanels(float offset);
  // A new screen size: the panels' points follow the screen's corners, each
  // panel keeps its open or closed state.
  void followScreenSize();
  void hideTip();
  // The balloon stands beside the hero slot the pointer rests on (while the
  // pointer is up and the bar shown; in battle only a filled one shows); in
  // a hero phase with nothing to keep, beside the done button; while the
  // buy-a-slot lesson lights its button and a tower stands, beside that
  // button; else, or while a lesson's balloon speaks in the hero phase, it
  // is hidden.
  void updateHeroTip(const Engine::cVector2& pointer);
  // The done button pressed while the buy-a-slot lesson's words are due and
  // the phase would end with no question (a tower was swapped into a slot):
  // unless they have stood on the screen for kBuySlotReadSeconds, or a press
  // was held back already in this phase, the press brings them up instead
  // of ending the phase (true).
  bool holdDoneForBuySlotWords();
  void showTipBeside(guiObject* widget, const std::wstring& key);
  void refreshLeftPanel();
  void updateVisibility(float dt, bool down);
  void beginSlotPress(std::int32_t type, const Engine::cVector2& pointer);
  bool isPointOverBack(guiImage* image, const Engine::cVector2& p, const Engine::cVector2& size);
  std::int32_t updateIdle(float dt, bool down, const Engine::cVector2& pointer, bool management);
  std::int32_t updateInSector(float dt, bool down, const Engine::cVector2& pointer, bool* heroFlag);
  std::int32_t updatePanelDrag(float dt, bool down, const Engine::cVector2& pointer,
                               bool management);

  std::int32_t m_state = kShown;
  float m_hideOffset = 0.0f;
  float m_hideDelta = 0.0f;
  guiButtonEx* m_leftButton = nullptr;
  guiImage* m_leftBack = nullptr;
  guiButtonEx* m_rightButton = nullptr;
  guiImage* m_rightBack = nullptr;
  Engine::cVector2 m_leftBackSize;
  Engine::cVector2 m_rightBackSize;
  std::unique_ptr<guiManager> m_rightManager;
  cTowersBarPanelSlide m_rightSlide;
  cTowersBarPanelSlide m_leftSlide;
  std::unique_ptr<cVerticalHorizontalDragAdnDropBase> m_dragTracker;
  Engine::cVector2 m_leftBase;
  Engine::cVector2 m_rightBase;
  bool m_leftTouched = false;
  bool m_rightTouched = false;
  bool m_fieldInputFree = true;
  bool m_managementMode = false;
  std::unique_ptr<guiManager> m_leftManager;
  std::int32_t m_draggedType = 0;
  bool m_draggedFromHeroSlot = false;
  std::int32_t m_draggedWorldNumber = 0;
  bool m_pressPending = false;
  float m_hideLength = 5.0f;
  Engine::cVector2 m_pressPosition;
  std::int32_t m_reopenRequest = 0;
  cTowerSlot* m_towerSlots[kMaxTowerSlots] = {};
  int m_towerSlotCount = 0;
  guiButtonEx* m_doneButton = nullptr;
  std::unique_ptr<cHeroSlots> m_heroSlots;
  // The hint balloon of "tip": beside a hovered hero tower, with the tip's
  // "text" in battle and its "text_kept" in the hero phase, at its "width";
  // beside an empty slot of the hero phase with "text_empty"; beside the
  // done button with "text_none_standing" when the hero phase has nothing to
  // keep; beside the lit buy button with "text_buy_slot".
  cToolTipBack* m_tip = nullptr;
  std::wstring m_tipText;
  std::wstring m_tipKeptText;
  std::wstring m_tipEmptyText;
  std::wstring m_tipNoneStandingText;
  std::wstring m_tipBuySlotText;
  // Seconds the buy-a-slot words stood on the screen in this hero phase, and
  // whether a done press was held back for them.
  float m_buySlotWordsSeconds = 0.0f;
  bool m_doneHeldForWords = false;
  std::wstring m_tipShownKey;
  float m_tipWidth = 0.0f;
  const void* m_tipSlot = nullptr;  // the widget the balloon stands beside
  // Where that slot stood when the balloon was placed.
  cRect m_tipTarget;
};
