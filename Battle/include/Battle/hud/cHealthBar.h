// cHealthBar: the small bars over battle units ("game/healthbar.xml"): the
// health of enemies and constructions, the health, experience and reload of
// towers, and the towers' upgrade-ready and rank icons. It keeps no game
// state: every call passes the unit, or a position and a fill fraction. Each
// owner (enemy manager, constructions, towers manager, each tower) makes its
// own. Fractions are clamped to 0..1; a bar whose pictures are missing (a
// section absent from the file) draws nothing.
#pragma once

#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"

class cEnemyBase;
class cTowerBase;
class gfxAnimation2;
class gfxSprite;

class cHealthBar {
 public:
  static constexpr const char* kLayoutPath = "game/healthbar.xml";

  // A back picture and a fore picture cut to the shown share.
  struct BarSet {
    BarSet();
    ~BarSet();
    BarSet(const BarSet&) = delete;
    BarSet& operator=(const BarSet&) = delete;
    bool isComplete() const { return m_back && m_fore; }

    std::unique_ptr<gfxSprite> m_back;
    std::unique_ptr<gfxSprite> m_fore;
    cRect m_fullRect;
  };

  // What a tower shows above itself (the towers manager fills it).
  struct TowerBarValues {
    Engine::cVector2 position;
    int healthPercent = 100;
    int repairCost = 0;
    bool hasType = true;                // a tower type index other than -1
    bool readyToUpgrade = false;        // or its level-up to max waits for a choice
    gfxAnimation2* rankIcon = nullptr;  // not owned; null draws none
    int level = 0;
    float experience = 0.0f;
    float experienceLow = 0.0f;   // the level's lower bound
    float experienceHigh = 0.0f;  // the level's threshold
    bool topOfTree = false;       // level >= 2 of a node without children
  };

  cHealthBar();
  virtual ~cHealthBar();
  cHealthBar(const cHealthBar&) = delete;
  cHealthBar& operator=(const cHealthBar&) = delete;

  // The enemy bar at the position (constructions).
  void drawBar(const Engine::cVector2& position, float fraction);
  // Nothing for null, an untargetable unit or full health.
  void drawEnemyHealth(cEnemyBase* enemy);
  // The reload bar of a tower at its position.
  void drawTowerBar(const Engine::cVector2& position, float fraction);
  // Rank icon, upgrade icon, health bar and, when selected or in the
  // management phase, the experience bar.
  void drawTowerBars(const TowerBarValues& tower, bool selected);
  // The same for a tower of the field (nothing for null).
  void drawTowerBars(cTowerBase* tower, bool selected);
  // The bars of every tower, one picture kind at a time over all of them
  // (rank icons, upgrade icons, health bars, experience bars); the tower
  // with the target id `selectedId` shows as selected.
  void drawTowerBars(const std::list<cTowerBase*>& towers, int selectedId);
  // What a tower shows: its health, prices, rank icon and experience span.
  static TowerBarValues valuesOf(cTowerBase& tower);
  // Where the "hard_experience" effect goes, relative to a tower.
  Engine::cVector2& getExperienceMaxBarAnchor(Engine::cVector2& out) const;

  // The common step: back picture centred on x, fore picture cut to the
  // fraction (clamped to 0..1).
  static void drawBarSet(BarSet& set, const Engine::cVector2& position, float fraction);
  // One of the kTowerBarLayers picture kinds of a tower: 0 rank icon,
  // 1 upgrade icon, 2 health bar, 3 experience bar.
  static constexpr int kTowerBarLayers = 4;
  void drawTowerBarLayer(const TowerBarValues& tower, bool selected, int layer);
  // (experience - low) / (high - low) clamped to 0..1; equal thresholds give 1.
  static float experienceFraction(float experience, float low, float high);

  BarSet& getEnemyBar() { return m_enemyBar; }
  BarSet& getTowerBar() { return m_towerBar; }
  BarSet& getExperienceBar() { return m_experienceBar; }
  BarSet& getExperienceMaxBar() { return m_experienceMaxBar; }
  BarSet& getFireSpeedBar() { return m_fireSpeedBar; }
  gfxSprite* getUpgradeIcon() const { return m_upgradeIcon.get(); }

 private:
  BarSet m_enemyBar;
  BarSet m_fireSpeedBar;
  Engine::cVector2 m_fireSpeedDelta;
  BarSet m_towerBar;
  std::unique_ptr<gfxSprite> m_upgradeIcon;
  Engine::cVector2 m_rankIconDelta;
  Engine::cVector2 m_healthDelta;
  BarSet m_experienceBar;
  Engine::cVector2 m_experienceDelta;
  BarSet m_experienceMaxBar;
  Engine::cVector2 m_experienceMaxDelta;
  // Kept between frames: the towers' values of the last drawTowerBars.
  std::vector<std::pair<TowerBarValues, bool>> m_towerValues;
};
