/*
 * Fills a battle to fixed counts and keeps it there, using counters and fixed orders instead of
 * random choices of its own. RunningBattle drives the game from the splash into the mission, and
 * BusyBattle picks cells, unit ids and paths from it once and then reuses them in each topUp.
 * Callers check ready, or the result of warmUp, before topUp or a step, because those use the game
 * and the lists unchecked. battleFingerprint folds the resulting state into one number for
 * comparing runs.
 */
#include "BusyBattle.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "App/AppHooks.h"
#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/iLogic.h"
#include "GameDriver.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Widgets/cFloatingText.h"

namespace test {

namespace {

const char* const kEffectNames[] = {"hit_soldier", "shell_burst", "enemy_smoke", "hit_tecnics"};
const char* const kUnitNames[] = {"soldier", "motorcycle", "tank_light", "tank_heavy",
                                  "spg",     "truck",      "fighter",    "bomber"};
const char* const kBulletNames[] = {"mg_bullet", "shell", "rocket"};

void drawNothing() {}

// A tower cell everywhere on the field, so that any number of towers finds
// room (the mission's own mask has a few dozen cells).
std::string openFieldMask() {
  // The real mask is read just for its size, so the replacement covers the same cells.
  const std::string mask = readFile(sourceDir() + "/data/game/masks/world_1_mission_1.mask");
  return std::string(mask.size(), '\x02');
}

std::uint32_t mixBits(std::uint32_t h, std::uint32_t bits) {
  // FNV-1a over the four bytes, lowest first. The shifts make the result independent of the
  // machine's byte order.
  for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFFu)) * 16777619u;
  return h;
}

std::uint32_t mixFloat(std::uint32_t h, float value) {
  std::uint32_t bits = 0;
  // The exact bits are hashed, so a difference in a float's last bit, or 0 against -0, changes the
  // result.
  std::memcpy(&bits, &value, sizeof bits);
  return mixBits(h, bits);
}

}  // namespace

RunningBattle::RunningBattle(bool openField, bool headless) {
  GameDriver::Options options;
  options.headless = headless;
  options.seed = 20261215;
  if (openField) options.dataFiles["game/masks/world_1_mission_1.mask"] = openFieldMask();
  m_driver = std::make_unique<GameDriver>(std::move(options));
  m_driver->step(3);
  m_driver->skipSplash();
  // Each round waits up to 10 frames for the menu and otherwise clicks the middle of the 1024x768
  // window, which moves on whatever screen is in the way.
  for (int i = 0; i < 60 && !running(App::kMainMenu, 10); ++i) m_driver->click(512, 384);
  cGameState* state = cGameState::getInstance();
  state->ensureProfile();
  state->setIntValue("not_first_time_game_started", 1);
  state->setComplexity(0);
  state->m_currentWorld = 0;
  state->m_currentMission = 0;
  App::switchMode(App::kBattle, true);
  running(App::kBattle, 600);
  // Null when the battle did not come up; BusyBattle::ready reports that to the caller.
  m_game = getGame();
  if (Engine::iLogic* logic = Engine::iLogic::getInstance()) logic->setDrawCallback(drawNothing);
  if (m_game) m_game->setPause(false);
}

RunningBattle::~RunningBattle() = default;

int RunningBattle::buildTowers(int count, const std::vector<Engine::cVector2>& cells, int kinds) {
  cTowersManager* towers = m_game->getTowersManager();
  cGameState* state = cGameState::getInstance();
  int kind = 0;
  for (const Engine::cVector2& cell : cells) {
    // Towers already standing count too, so a repeated call just fills the gap up to the wanted
    // number.
    if (int(towers->getTowers().size()) >= count) break;
    if (!towers->isPlaceFree(cell, nullptr)) continue;
    // Refilled before each tower, so that the price of the earlier ones cannot stop the building.
    state->setMoney(1000000);
    cTowerBase* tower = towers->startFloatingTower(kind, cTowersManager::kFromTowerSlot,
                                                   m_game->getWorld()->getWorldNumber());
    if (!tower) continue;
    tower->setPosition(cell);
    towers->releaseFloatingTower(cell, cell);
    // Moves on only when a tower was started, so skipped cells do not upset the round of kinds 0,
    // 1, 2, 0.
    kind = (kind + 1) % kinds;
  }
  return int(towers->getTowers().size());
}

bool RunningBattle::running(int mode, int frames) {
  return m_driver->stepUntil(
      [&] { return m_driver->mode() == mode && m_driver->appState() == App::kRunning; }, frames);
}

// The scale multiplies each target: with 2 there are 600 units, 120 towers, 1000 bullets and 800
// effects. Without a game the lists stay empty and ready returns false.
BusyBattle::BusyBattle(int scale, bool headless)
    : m_battle(true, headless),
      m_units(kUnits * scale),
      m_towers(kTowers * scale),
      m_bullets(kBullets * scale),
      m_effects(kEffects * scale) {
  cGame* game = m_battle.game();
  if (!game) return;
  cWorld* world = game->getWorld();
  std::vector<Engine::cVector2> cells;
  world->collectCellCenters(2, cells);
  // Spread over the field: every other cell of a shuffled but fixed order.
  std::vector<Engine::cVector2> spread;
  // 7919 is prime, so each cell comes up once unless the number of cells is a multiple of it. With
  // 100 cells the order starts 0, 19, 38, 57, 76, 95, 14.
  for (std::size_t i = 0; i < cells.size(); ++i) spread.push_back(cells[(i * 7919) % cells.size()]);
  m_cells = spread;
  m_battle.buildTowers(m_towers, m_cells);
  const auto& ids = cEnemyManager::getEnemyUnitIds();
  for (const char* name : kUnitNames) {
    auto it = ids.find(name);
    // A name the game does not list is left out, so m_unitIds may be shorter than kUnitNames.
    if (it != ids.end()) m_unitIds.push_back({it->second, cEnemyManager::getEnemyUnitKind(it->second)});
  }
  for (cPath* path : world->getPaths()) m_paths.push_back(path);
  // Nothing that arrives ends the battle.
  cGameState::getInstance()->m_lives = 1000000000;
  topUp();
}

bool BusyBattle::ready() const { return m_battle.game() && !m_unitIds.empty() && !m_paths.empty(); }

void BusyBattle::topUp() {
  cGame* game = m_battle.game();
  cEnemyManager* enemies = game->getEnemyManager();
  // Towers the enemies destroyed are built again.
  if (int(game->getTowersManager()->getTowers().size()) < m_towers)
    m_battle.buildTowers(m_towers, m_cells);
  cGameState::getInstance()->m_lives = 1000000000;
  // The first mission's lessons pause the battle when a tank shows up; it is
  // taken off the way the player's pause button does, so the frame shows no
  // "Paused" banner.
  if (cGameState::getInstance()->m_paused) game->setPause(false);
  while (int(enemies->getUnits().size()) < m_units) {
    const auto [id, kind] = m_unitIds[m_nextUnit % m_unitIds.size()];
    // Aircraft on the last path, the others along the roads.
    cPath* path = kind == 2 ? m_paths.back()
                            : m_paths[m_nextUnit % std::max<std::size_t>(1, m_paths.size() - 1)];
    // Starts lie between 0 and 0.79 of the path. Unit 3 gives 111 % 80 = 31, so 0.31 of the
    // samples; 80 units in a row get 80 different places.
    const float progress = float((m_nextUnit * 37) % 80) / 100.0f * float(path->getSampleCount());
    ++m_nextUnit;
    // Leaving on a refused spawn keeps the loop from running for good when the count cannot grow.
    if (!enemies->spawnEnemy(id, 0xFFFFFFFFu, path->getId(), progress)) break;
  }
  // The quarter of slack avoids a rebuild on each call. At scale 1 nothing happens up to 500
  // emitters; above that all are removed and one is started per unit, 400 at most.
  if (cExplodingManager* effects = cExplodingManager::getInstance();
      effects && int(effects->getEmitters().size()) > m_effects + m_effects / 4) {
    effects->removeAllEffects();
    std::size_t i = 0;
    for (cEnemyBase* unit : enemies->getUnits()) {
      if (int(i) >= m_effects) break;
      effects->spawnEffect(kEffectNames[i++ % 4], &unit->getPosition(), true);
    }
  }
  cBulletsManager* bullets = game->getBulletsManager();
  const auto& towers = game->getTowersManager()->getTowers();
  const auto& units = enemies->getUnits();
  if (towers.empty() || units.empty()) return;
  auto tower = towers.begin();
  auto unit = units.begin();
  // Bounds the tries to four per wanted bullet, so the loop ends even if new bullets do not raise
  // the count.
  int guard = 0;
  while (int(bullets->getBullets().size()) < m_bullets && guard++ < 4 * m_bullets) {
    // Both iterators advance together and wrap around, so shooters and targets are spread over the
    // field.
    if (++tower == towers.end()) tower = towers.begin();
    if (++unit == units.end()) unit = units.begin();
    const char* name = kBulletNames[m_nextBullet++ % 3];
    bullets->createBullet(name, (*tower)->getPosition(), (*unit)->getPosition(),
                          (*tower)->getNode(), 0, *unit);
  }
}

bool BusyBattle::warmUp() {
  if (!ready()) return false;
  for (int i = 0; i < 60; ++i) {
    game()->simulate(cGame::kStep);
    topUp();
  }
  return true;
}

void BusyBattle::step() {
  if (cExplodingManager* effects = cExplodingManager::getInstance()) effects->update(cGame::kStep);
  game()->simulate(cGame::kStep);
}

void BusyBattle::advanceFrame() {
  step();
  if (cFloatingText* texts = game()->getFloatingText()) texts->update(cGame::kStep);
}

std::uint32_t battleFingerprint(cGame* game) {
  // The FNV-1a starting value. Units and towers are mixed in list order, so the same state in
  // another order gives another number.
  std::uint32_t h = 2166136261u;
  for (cEnemyBase* unit : game->getEnemyManager()->getUnits()) {
    h = mixBits(h, std::uint32_t(unit->getTargetId()));
    h = mixFloat(h, unit->getPosition().x);
    h = mixFloat(h, unit->getPosition().y);
    h = mixFloat(h, unit->getHealth());
  }
  for (cTowerBase* tower : game->getTowersManager()->getTowers()) {
    h = mixBits(h, std::uint32_t(tower->getTargetId()));
    h = mixFloat(h, tower->getHealth());
  }
  h = mixBits(h, std::uint32_t(game->getBulletsManager()->getBullets().size()));
  h = mixBits(h, std::uint32_t(game->getInterceptorsManager()->getInterceptors().size()));
  h = mixBits(h, std::uint32_t(cGameState::getInstance()->getMoney()));
  return mixBits(h, std::uint32_t(Engine::randomRaw(0)));
}

}  // namespace test
