// cTowerInfo: the panel around the tower the player selected
// ("game/towerinfo.xml"): its range circle, the upgrade buttons of the next
// step (one, or one per branch), repair and sell with their prices, and a
// respawn button for a destroyed tower. The same circle, coloured by whether
// the place is allowed, lies under a tower being dragged. The panel only
// shows state and reports the pressed button (its gui id, 1..9); the towers
// manager pays and acts.
//
// The panel keeps "border_delta" (left, right, top, bottom) from the screen
// edges. It owns its widget manager (which owns the buttons) and the range
// sprite; the tower, world and camera are borrowed. A missing layout, range
// or gui node leaves that part out; a diameter of 0 or less draws no circle.
//
// With no resurrection to use the respawn button looks spent; a press on it
// then brings up the "none_left" balloon beside it ("text", a text key;
// "width"; "seconds" on screen), which goes with the tower it was about.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Progress/cArray.h"

class cPanZoom;
class cPriceButton;
class cSupplyButtonWithCounter;
class cToolTipBack;
class cTowerBase;
class cUpgradeButton;
class cWorld;
namespace Engine {
class iXML;
}
class gfxSprite;
class guiManager;

class cTowerInfo {
 public:
  static constexpr const char* kLayoutPath = "game/towerinfo.xml";
  static constexpr int kPositions = 5;
  static constexpr int kVariants = 2;
  // Gui ids of the other buttons (the upgrade positions are 1..5).
  static constexpr std::int32_t kRepair = 6;
  static constexpr std::int32_t kSell = 7;
  static constexpr std::int32_t kRespawn = 8;
  static constexpr std::int32_t kLevelUpMax = 9;
  // Supply keys of the respawn and level-up counters.
  static constexpr int kResurrectionsKey = 29;
  static constexpr int kLevelUpToMaxKey = 33;
  // Bits of the upgrade layout.
  enum Layout : unsigned {
    kNextStep = 1,     // position 3
    kBothLeft = 2,     // position 1, branch 0 (with kBothRight)
    kOnlyBranch0 = 4,  // position 2
    kBothRight = 8,    // position 5, branch 1
    kOnlyBranch1 = 16  // position 4
  };

  cTowerInfo(cWorld* world, cPanZoom* camera);
  virtual ~cTowerInfo();
  cTowerInfo(const cTowerInfo&) = delete;
  cTowerInfo& operator=(const cTowerInfo&) = delete;

  // Chooses the buttons for the tower (null: nothing is shown).
  void setTower(cTowerBase* tower);
  // The pressed button's id, 0 when none (or no tower); over tells whether
  // the pointer is over the panel.
  int update(float dt, bool* over = nullptr);
  // Lays the panel out at the tower and draws it (screen coordinates).
  void handleButtons();
  // Where the panel stands for a tower at that screen point (the buttons'
  // origin): the point kept "border_delta" from the screen's edges, then,
  // in a battle, moved the least way straight up, down or sideways (both
  // where neither is enough) that puts every button and price tag it may show on
  // the screen and clear of the battle's controls and panels: the towers
  // bar with its arrows, the hero deck, the counters and the buttons,
  // as they stand this frame.
  Engine::cVector2 panelOrigin(Engine::cVector2 screenPoint) const;
  // The range circle under the tower (world coordinates).
  void updateRangeCircle();
  void setRepairGlow(bool on);
  void setUpgradeGlow(bool on);
  // Says beside the respawn button that no resurrection is left (the
  // button's press when it looks spent).
  void showNoneLeft();

  cTowerBase* getTower() const { return m_tower; }
  unsigned getUpgradeLayout() const { return m_upgradeLayout; }
  // Position 1..5, variant 0 or 1; null when absent.
  cUpgradeButton* getUpgradeButton(int position, int variant) const;
  cPriceButton* getRepairButton() const { return m_repairButton; }
  cPriceButton* getSellButton() const { return m_sellButton; }
  cSupplyButtonWithCounter* getRespawnButton() const { return m_respawnButton; }
  cSupplyButtonWithCounter* getLevelUpMaxButton() const { return m_levelUpMaxButton; }
  guiManager* getGui() const { return m_gui.get(); }
  // The "none left" balloon; shown only after showNoneLeft, for a while.
  cToolTipBack* getNoneLeftNote() const { return m_noneLeft.get(); }
  bool isNoneLeftShown() const;
  gfxSprite* getRangeSprite() const { return m_rangeSprite.get(); }
  std::uint32_t getColorGood() const { return m_colorGood; }
  std::uint32_t getColorWrong() const { return m_colorWrong; }
  // The colour the circle takes for the tower now.
  std::uint32_t rangeColor() const;

 private:
  void setupUpgradeButton(int branch, int position, int variant);
  void hideUpgradeButtons();
  void chooseLayout();
  void loadNoneLeft(Engine::iXML* node);
  void placeNoneLeft();
  Engine::cVector2 clearOfControls(const Engine::cVector2& at) const;
  // The smallest shift of the panel's rectangles that sets them on the
  // screen and apart from every control's; none when nothing does.
  static Engine::cVector2 nearestClearShift(const std::vector<cRect>& panel,
                                            std::vector<cRect> controls);

  cTowerBase* m_tower = nullptr;
  cWorld* m_world;
  cPanZoom* m_camera;
  cUpgradeButton* m_upgradeButtons[kPositions][kVariants] = {};
  cPriceButton* m_repairButton = nullptr;
  cPriceButton* m_sellButton = nullptr;
  cSupplyButtonWithCounter* m_respawnButton = nullptr;
  cSupplyButtonWithCounter* m_levelUpMaxButton = nullptr;
  std::unique_ptr<gfxSprite> m_rangeSprite;
  float m_diameter = 0.0f;
  std::uint32_t m_colorGood = 0xFFFFFFFFu;
  std::uint32_t m_colorWrong = 0xFFFFFFFFu;
  cArray<float, 4> m_borderDelta;
  std::unique_ptr<guiManager> m_gui;
  unsigned m_upgradeLayout = 0;
  std::unique_ptr<cToolTipBack> m_noneLeft;
  std::wstring m_noneLeftText;
  float m_noneLeftWidth = 0.0f;
  float m_noneLeftSeconds = 3.0f;
  // Seconds the balloon stays up; 0: hidden.
  float m_noneLeftTimer = 0.0f;
  // The last placement, kept while the panel, the point and the controls
  // stand as they did.
  struct Placement {
    bool valid = false;
    Engine::cVector2 at;
    std::vector<cRect> panel;
    std::vector<cRect> controls;
    Engine::cVector2 origin;
  };
  mutable Placement m_placement;
};
