// cShopExtendedView: the shop screen. A template dialog with the player's
// stars, a tabbed control whose pages are the shop's columns ("towers",
// "collections", "base_upgrades"), lock overlays over a column the player
// may not use now, a "close" button and, at the end of a mission, a
// "continue" button that opens the briefing of the current mission.
//
// Lock states: one Int per column in the game state (0 unlocked; 1 to 3 show
// that overlay over the column while it is the active page), set by whoever
// opens the shop and cleared when the player leaves it (close, or the
// briefing's start; the briefing opened by "continue" leaves them, so back
// from it the columns are as they were). The last active column is kept in
// "shop_last_opened_page".
//
// The application makes one view, keeps it for the whole run and shows it in
// mode 4: when the mode's resources are loaded it calls loadLayout (which
// opens the dialog), and leaving the mode calls unloadResources (every widget
// goes, the game is saved). While open the dialogs manager updates and draws
// it. What the shop needs of the application and the battle goes through
// ShopAppLink.h, what it needs of the bank through ShopBankLink.h.
//
// Owns its tabbed control (with the pages), the briefing and the overlays;
// a pending currency hint is cancelled before the widgets it points at go.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Gui/dialogs/cTemplateDialog.h"
#include "Shop/cPendingPageSwitch.h"

class cMissionGoalsView;
class cShopColumnPage;
class cTabbedControlBase;

enum ShopColumnType : int {
  kShopColumnTowers = 0,
  kShopColumnSupplies = 1,
  kShopColumnCollections = 2,
  kShopColumnBaseUpgrades = 3,
};

// "towers", "supplies", "collections", "base_upgrades"; empty otherwise.
std::string getShopColumnTypeName(const int& type);

class cShopExtendedView : public cTemplateDialog {
 public:
  static constexpr const char* kLayout = "shop_extended/shop_extended_view.xml";
  static constexpr const char* kPrecacheGroup = "shop_extended_view";
  static constexpr int kOverlayCount = 3;
  // How long a short currency counter glows before the bank is asked.
  static constexpr float kHintSeconds = 0.7f;
  // With no bank: how long the stars counter glows and the stars hint
  // (cPageTower::kStarsTip) says at it how stars are earned.
  static constexpr float kStarsAnswerSeconds = 4.0f;

  cShopExtendedView();
  // The one shop view: the first made while none exists (null while none).
  static cShopExtendedView* getInstance() { return s_instance; }
  ~cShopExtendedView() override;

  void draw() override;
  // The id of the dialog child clicked in this frame, or 0.
  std::int32_t update(float elapsed) override;
  void load(Engine::iXML* node) override;
  void onLoaded() override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
  void open() override;

  // What the loaded resources lead to: the layout is read and the dialog
  // opened.
  void loadLayout();
  // Drops every widget, the columns, the briefing and the overlays, hides
  // the dialog and saves the game.
  void unloadResources();

  // A page for the column node, loaded; null for an unknown type.
  cShopColumnPage* createColumnPage(cTabbedControlBase* tabs, Engine::iXML* node);
  void showMissionBriefing();

  // The stars (or coins) counter glows, then the bank shows its page. With
  // no bank in the game the stars counter glows for kStarsAnswerSeconds
  // while the stars hint stands beside it, clear of the shop's controls.
  void showNotEnoughStars(bool inShop);
  void showNotEnoughCoins(bool inShop);

  // Written by the application before loadLayout.
  int m_returnMode = 2;
  bool m_showContinue = false;

  cTabbedControlBase* getTabControl() const { return m_tabControl; }
  cMissionGoalsView* getBriefing() const { return m_briefing.get(); }
  guiUnion* getOverlay(int number) const;
  cPendingPageSwitch& getPendingSwitch() { return m_pendingSwitch; }
  // The type name of the active column, empty when none is active.
  std::string getActiveColumnName() const;

 private:
  static inline cShopExtendedView* s_instance = nullptr;

  static void onShopCloseReleased(guiObject* sender);
  // What the close button does to the dialog (the mode switch follows in
  // update): the ads state reset, the shop's effects removed, closed.
  void closeByShop();
  static void onShopContinueReleased(guiObject* sender);
  // The tab control's page-changed listener (the index is not used).
  void onTabChanged(unsigned index, int);
  void setAllLockStates(int value);
  // A bank link or a bank dialog takes page requests.
  static bool bankCanShowPages();
  // The short-stars answer ends: glow off, words closed.
  void endStarsAnswer();
  void tagWidgets();

  cTabbedControlBase* m_tabControl = nullptr;
  std::unique_ptr<cMissionGoalsView> m_briefing;
  std::array<guiUnion*, kOverlayCount> m_lockOverlays{};
  cPendingPageSwitch m_pendingSwitch;
};

// Both act on the one view; nothing without one.
void showNotEnoughStars(bool inShop);
void showNotEnoughCoins(bool inShop);
