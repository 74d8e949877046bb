// cPageTowers: the shop's "towers" column, where stars become tower
// upgrades. Its layout is per world (the column's "worlds" list, told apart
// by "world_number"): five selector buttons (four tower types and the packs
// button, ids 100 to 104) and the tower page with one upgrade sub-page per
// tower type. The selected tower survives in
// "shop_last_opened_tower_upgrade"; while "page_upgrades_locked_state" is
// above 0 the column reacts to nothing, not even to its tab.
#pragma once

#include <cstdint>
#include <string>

#include "Shop/cShopColumnPage.h"

class cPageTower;

class cPageTowers : public cShopColumnPage {
 public:
  static constexpr std::int32_t kFirstSelectorId = 100;
  static constexpr int kSelectorCount = 5;

  cPageTowers(std::int32_t id, cTabbedControlBase* tabs, const std::string& type);
  ~cPageTowers() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  // The current world's element under the column's "worlds".
  void load(Engine::iXML* node) override;

  // Stores the index and lets the tower page show that tower.
  void selectTowerIndex(int index, bool instant);
  cPageTower* getTowerPage() const { return m_towerPage; }
  // The tower page's buttons and the active tower's level buttons.
  void keepControlsClear(ToolTipTarget& around) const override;

 protected:
  // The tower page's "spend stars here" at its buy button and its word on
  // how stars are earned.
  std::vector<unsigned> getHintTips() const override;

 private:
  cPageTower* m_towerPage = nullptr;
};
