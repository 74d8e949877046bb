// The busy battle: the whole game started headless through the game driver
// (or on SDL's offscreen OpenGL), the first world's first mission entered as
// a player enters it, and then filled with 300 enemy units of every kind
// spread along the mission's paths, 60 towers of the world's three kinds
// (control towers with their interceptors among them), 500 tower bullets in
// flight and the particle effects the hits make; every count is multiplied
// by the scale. topUp brings the scene back to its counts between steps.
//
// The battle benchmarks measure it (bench/battle_frame.cpp); the replay's
// fingerprint, the state after a fixed number of steps as one number, is the
// same in every build, which a test checks.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/cVector2.h"

class cGame;
class cPath;

namespace test {

class GameDriver;

// The game, in the first mission, paused by nothing and drawing nothing
// between the caller's own calls.
class RunningBattle {
 public:
  explicit RunningBattle(bool openField, bool headless = true);
  ~RunningBattle();

  cGame* game() const { return m_game; }

  // Builds up to `count` towers of the world's kinds on free cells, the
  // cells taken in the order given; returns how many stand.
  int buildTowers(int count, const std::vector<Engine::cVector2>& cells, int kinds = 3);

 private:
  bool running(int mode, int frames);

  std::unique_ptr<GameDriver> m_driver;
  cGame* m_game = nullptr;
};

class BusyBattle {
 public:
  static constexpr int kUnits = 300;
  static constexpr int kTowers = 60;
  static constexpr int kBullets = 500;
  // Running particle effects (hits, bursts, smoke) held near this count: the
  // bullets kept in flight land far more often than in a real battle, and
  // their effects would otherwise pile up to tens of thousands.
  static constexpr int kEffects = 400;
  // Steps of the replay whose fingerprint is kept.
  static constexpr int kReplaySteps = 300;

  explicit BusyBattle(int scale, bool headless = true);

  bool ready() const;
  cGame* game() const { return m_battle.game(); }

  // Brings the units, the towers, the bullets and the effects back to their
  // counts.
  void topUp();
  // A second of battle (steps topped up), so the fights are under way;
  // false when the battle did not start.
  bool warmUp();
  // One step of the battle as the application's frame makes it: the
  // particle effects, then one fixed simulation step.
  void step();
  // step, then the floating texts (which fade and go, as a player sees).
  void advanceFrame();

 private:
  RunningBattle m_battle;
  int m_units, m_towers, m_bullets, m_effects;
  std::vector<std::pair<int, int>> m_unitIds;
  std::vector<cPath*> m_paths;
  std::vector<Engine::cVector2> m_cells;
  std::size_t m_nextUnit = 0;
  std::size_t m_nextBullet = 0;
};

// The simulation's state as one number: every unit's id, position and
// health, every tower's id and health, the counts of bullets and
// interceptors, the money and the next draw of the simulation's generator.
std::uint32_t battleFingerprint(cGame* game);

}  // namespace test
