// cPageTowerSub: the upgrade tree of one tower type on the shop's tower page:
// a background picture and one level button per node of the type's tree in
// the current world (ids 3 + i, i the node's place in pre-order: root, then
// branch 0's subtree, then branch 1's). The player selects a level by
// clicking its button; buySelected spends stars on the selected level's
// next sub-level, stores it in the player's progress and, when the level is
// bought out, unlocks both levels below it.
//
// A level's stored value is "world_%d_tower_%d_level_%d_max_sublevel" (the
// current world index, the tower type, the button's pre-order index): -1
// locked (also when absent, except the root, which starts at 1), 0 to
// sub_levels buyable, sub_levels + 1 bought out.
//
// Only the active sub-page is shown and enabled; switching fades the
// background and every button but the first (which stays drawn) over 0.2 s
// unless told to be instant. Owns its widget manager and through it the
// background and the buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cVector2.h"

class cNode;
class cTowerLevelButton;
class guiImageBackground;
class guiManager;

namespace Engine {
class iXML;
}

class cPageTowerSub {
 public:
  static constexpr std::int32_t kBackgroundId = 1;
  static constexpr std::int32_t kFirstButtonId = 3;

  cPageTowerSub(int towerType, Engine::iXML* page, const Engine::cVector2* offset);
  virtual ~cPageTowerSub();
  cPageTowerSub(const cPageTowerSub&) = delete;
  cPageTowerSub& operator=(const cPageTowerSub&) = delete;

  virtual void setActive(bool active, bool instant);
  virtual void draw();
  // True when a level button was clicked (it is then the selected one).
  virtual bool update(float elapsed);

  // Buys the next sub-level of the selected level; false (nothing changed)
  // when there is no level, it is locked or bought out, it has no price, or
  // the stars do not cover the price (the stars counter is then pointed at).
  bool buySelected();
  // Selects that level button, as a click on it does.
  void selectLevel(int index);
  // Null without buttons.
  cNode* getSelectedNode();
  std::wstring getSelectedTitle();
  std::wstring getSelectedDescription(const int& reached);
  // Every level of the subtree is bought out, by the stored values.
  bool isSubtreeComplete(cNode* node);

  int getTowerType() const { return m_towerType; }
  bool isActive() const { return m_active; }
  int getSelectedButton() const { return m_selectedButton; }
  int getButtonCount() const { return m_buttonCount; }
  cTowerLevelButton* getButton(int index) const;
  cTowerLevelButton* getSelectedLevelButton() const { return getButton(m_selectedButton); }
  guiImageBackground* getBackground() const;
  guiManager* getManager() const { return m_manager.get(); }

 private:
  void addLevelButtons(cNode* node, Engine::iXML* towers);
  cTowerLevelButton* buttonOfNode(cNode* node) const;

  bool m_active = false;
  int m_towerType;
  int m_selectedButton = 0;
  int m_buttonCount = 0;
  std::unique_ptr<guiManager> m_manager;
  std::vector<guiImageBackground*> m_backgrounds;
};
