// Enemies in the running game, on the first mission's level with waves the
// test writes: every kind of unit comes out of its wave group with the
// group's factors, keeps to its path and either reaches the base (one life
// each) or dies under the towers' fire and pays its reward once; vehicles
// fire back. An engineer built from the bar in a world whose tower tree has
// one throws obstacles that tanks must push; a control tower's interceptors
// take off and fight the aircraft. The seed is fixed, so every run plays the
// same battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cEngineer.h"
#include "Battle/cEngineeringConstruction.h"
#include "Battle/cGame.h"
#include "Battle/cHedgehog.h"
#include "Battle/cMissionManager.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWave.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/enemies/cTankBase.h"
#include "Battle/towers/cKatysha.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "GameDriver.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/path/cPath.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cFloatingText.h"

namespace {

// The first mission of world 1 with `waves` in place of its own.
std::string firstMissionWith(const std::string& waves) {
  const std::string world = test::bundledFile("game/world_1.xml");
  const std::size_t mission = world.find("<mission ");
  const std::size_t begin = world.find("<waves>", mission);
  const std::size_t end = world.find("</waves>", begin) + std::string("</waves>").size();
  return world.substr(mission, begin - mission) + waves +
         world.substr(end, world.find("</mission>", end) + 10 - end);
}

std::string worldWithFirstMission(int worldNumber, const std::string& mission) {
  const std::string world = test::bundledFile("game/world_" + std::to_string(worldNumber) + ".xml");
  const std::size_t begin = world.find("<mission ");
  const std::size_t end = world.find("</mission>", begin) + 10;
  return world.substr(0, begin) + mission + world.substr(end);
}

std::string group(const std::string& unit, int path, float start, int count, float delta,
                  const std::string& extra = "") {
  return "<group enemy_id=\"" + unit + "\" order=\"0\" path_id=\"" + std::to_string(path) +
         "\" start_time=\"" + std::to_string(start) + "\" count=\"" + std::to_string(count) +
         "\" delta_time=\"" + std::to_string(delta) + "\" " + extra + "/>";
}

std::string oneWave(const std::string& groups) {
  return "<waves><wave><enemies>" + groups + "</enemies></wave></waves>";
}

class EnemiesInBattle : public ::testing::Test {
 protected:
  // Starts the game over the files, enters mission 0 of the world (index)
  // and lets it run at the speed-up.
  void enter(int worldIndex, std::map<std::string, std::string> files) {
    test::GameDriver::Options options;
    options.dataFiles = std::move(files);
    options.seed = 21;
    m_game = std::make_unique<test::GameDriver>(options);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    cGameState* state = cGameState::getInstance();
    // A player past the lessons: none pauses the battle.
    if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
    ASSERT_TRUE(m_game->enterBattle(worldIndex, 0));
    m_battle = getGame();
    ASSERT_NE(m_battle, nullptr);
    // No pixel is checked here: frames only simulate.
    test::GameDriver::setDrawing(false);
    state->setMoney(5000);
  }
  void play() {
    m_battle->setPause(false);
    m_battle->setSpeedUp(true);
  }
  cEnemyManager* enemies() const { return m_battle->getEnemyManager(); }
  cWorld* world() const { return m_battle->getWorld(); }
  // Builds a tower of the type from the tower slot at the world point, as a
  // drag from the bar ends; null when the place takes none.
  cTowerBase* build(int type, Engine::cVector2 at) {
    cTowersManager* towers = m_battle->getTowersManager();
    cTowerBase* tower =
        towers->startFloatingTower(type, cTowersManager::kFromTowerSlot, world()->getWorldNumber());
    if (!tower) return nullptr;
    tower->setPosition(at);
    const int id = tower->getTargetId();
    towers->releaseFloatingTower(at, at);
    return towers->findTowerById(id);
  }
  // Free large cells whose centre lies between `nearest` and `farthest` from
  // the path, at least `spacing` apart, in the world's order.
  std::vector<Engine::cVector2> cellsBeside(int pathId, float nearest, float farthest,
                                            float spacing) {
    std::vector<Engine::cVector2> cells, out;
    world()->collectCellCenters(2, cells);
    const cPath* path = world()->getPathById(pathId);
    for (const Engine::cVector2& c : cells) {
      Engine::cVector2 p;
      path->getSample(path->findNearestSample(c.x, c.y), &p);
      const float d = (p - c).getLength();
      if (d < nearest || d > farthest) continue;
      bool apart = true;
      for (const Engine::cVector2& o : out) apart = apart && (o - c).getLength() >= spacing;
      if (apart) out.push_back(c);
    }
    return out;
  }
  // Every unit seen, by target id, with what it was when first seen.
  struct Seen {
    int unitId;
    int kind;
    float maxHealth, speed;
    std::uint32_t money;
    bool boss;
    float offPath = 0.0f;  // farthest from its path, beyond its deviation
  };
  // Every reward the battle shows, in order: its rising texts. A text comes
  // at the end of the list and only fades until it goes, so one seen before
  // is the same entry with the same text and no more opacity.
  void collectRewards() {
    const cFloatingText* texts = m_battle->getFloatingText();
    if (!texts) return;
    std::map<const cFloatingText::Item*, cFloatingText::Item> now;
    for (const cFloatingText::Item& item : texts->getItems()) {
      auto it = m_texts.find(&item);
      const bool known =
          it != m_texts.end() && it->second.text == item.text && item.alpha <= it->second.alpha;
      if (!known) {
        const std::size_t digits = item.text.find_first_of(L"0123456789");
        m_rewards.push_back(digits == std::wstring::npos ? -1
                                                         : std::stoi(item.text.substr(digits)));
      }
      now.emplace(&item, item);
    }
    m_texts = std::move(now);
  }
  void record() {
    collectRewards();
    for (cEnemyBase* unit : enemies()->getUnits()) {
      auto it = m_seen.find(unit->getTargetId());
      if (it == m_seen.end())
        it = m_seen
                 .emplace(unit->getTargetId(),
                          Seen{unit->getUnitId(), unit->getKind(), unit->getMaxHealth(),
                               unit->getBaseSpeed(), unit->getMoney(), unit->isBoss()})
                 .first;
      cPath* path = unit->getPath();
      auto* aircraft = dynamic_cast<cAircraftBase*>(unit);
      const bool onPath = unit->getHealth() > 0.0f && path &&
                          unit->getKind() != cEnemyBase::kInfantry &&
                          (!aircraft || aircraft->getFlightState() == cAircraftBase::kPathFlight);
      if (!onPath) continue;
      Engine::cVector2 p;
      path->getSample(path->findNearestSample(unit->getPosition().x, unit->getPosition().y), &p);
      const float off = (unit->getPosition() - p).getLength() - unit->getDeviation().getLength();
      it->second.offPath = std::max(it->second.offPath, off);
    }
  }
  // Frames until the wave's units are all gone (after some came).
  bool playUntilNoUnits(int frames) {
    return m_game->stepUntil(
        [&] {
          record();
          return !m_seen.empty() && enemies()->getUnits().empty();
        },
        frames);
  }

  // What the battle is doing, for a failure message.
  std::string describe() {
    std::string out = "seen " + std::to_string(m_seen.size()) + ", listed " +
                      std::to_string(enemies()->getUnits().size()) + ", state " +
                      std::to_string(m_battle->getState()) + ", paused " +
                      std::to_string(cGameState::getInstance()->m_paused) + ", lives " +
                      std::to_string(cGameState::getInstance()->m_lives) + ", dialog " +
                      std::to_string(m_battle->hasOpenDialog());
    for (cEnemyBase* unit : enemies()->getUnits())
      out += "; unit " + std::to_string(unit->getUnitId()) + " at " +
             std::to_string(unit->getPosition().x) + "," + std::to_string(unit->getPosition().y) +
             " progress " + std::to_string(unit->getPathProgress()) + " speed " +
             std::to_string(unit->getSpeed()) + " health " + std::to_string(unit->getHealth());
    return out;
  }

  std::unique_ptr<test::GameDriver> m_game;
  cGame* m_battle = nullptr;
  std::vector<int> m_rewards;
  std::map<const cFloatingText::Item*, cFloatingText::Item> m_texts;
  std::map<int, Seen> m_seen;
};

const char* kEveryKind[] = {"soldier", "motorcycle", "tank_light", "tank_heavy",
                            "spg",     "truck",      "fighter",    "bomber"};

// Units of every kind reach the base on their own: each costs one life, none
// pays a reward, each has its group's factors over its type's own values.
TEST_F(EnemiesInBattle, EveryKindKeepsToItsPathWithItsFactorsAndCostsOneLifeAtTheBase) {
  std::string groups;
  int index = 0;
  for (const std::string unit : kEveryKind) {
    // Ground units take the two roads in turn; aircraft the flight path.
    const bool air = unit == "fighter" || unit == "bomber";
    const int path = air ? 3 : 1 + index % 2;
    groups +=
        group(unit, path, 1.5f * float(index), 1, 1.0f,
              std::string("factor_speed_move=\"2\" factor_health=\"1.5\" factor_money=\"2\"") +
                  (unit == "tank_heavy" ? " boss=\"1\"" : ""));
    ++index;
  }
  enter(0, {{"game/world_1.xml", worldWithFirstMission(1, firstMissionWith(oneWave(groups)))}});
  cGameState* state = cGameState::getInstance();
  const int lives = state->m_lives;
  const int money = state->getMoney();
  ASSERT_GT(lives, 8);
  play();
  ASSERT_TRUE(playUntilNoUnits(60 * 120)) << m_seen.size() << " units seen";

  EXPECT_EQ(m_seen.size(), 8u);
  EXPECT_EQ(state->m_lives, lives - 8) << "one life for each unit at the base";
  EXPECT_EQ(state->getMoney(), money) << "nothing killed, nothing earned";
  EXPECT_TRUE(m_rewards.empty());
  const float speedFactor = state->getFactor(cGameState::kFactorSpeedMove);
  const float healthFactor = state->getFactor(cGameState::kFactorHealth);
  std::set<int> kinds;
  for (const auto& [id, seen] : m_seen) {
    SCOPED_TRACE("armour class " + std::to_string(seen.unitId));
    kinds.insert(seen.kind);
    std::unique_ptr<cEnemyBase> plain(cEnemyManager::createEnemyUnitById(seen.unitId));
    ASSERT_NE(plain, nullptr);
    plain->loadParams(0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(seen.maxHealth, plain->getMaxHealth() * 1.5f * healthFactor);
    EXPECT_FLOAT_EQ(seen.speed, plain->getBaseSpeed() * 2.0f * speedFactor);
    EXPECT_EQ(seen.money,
              std::uint32_t(float(plain->getMoney()) * (1.5f * healthFactor) * 2.0f + 0.5f));
    EXPECT_EQ(seen.boss, seen.unitId == 3);
    EXPECT_LT(seen.offPath, 2.0f) << "kept to its path";
  }
  EXPECT_EQ(kinds.size(), 4u) << "infantry, tanks, aircraft and motorcycles";
}

// Towers along the first road shoot a wave of every ground kind (and a
// carrier's troops); vehicles fire back. Every unit either pays its reward
// exactly once or costs one life, never both; the money grows by exactly
// the rewards shown.
TEST_F(EnemiesInBattle, UnitsUnderFireDieAndPayTheirRewardOnce) {
  const std::string groups = group("soldier", 1, 0.0f, 6, 0.8f) + group("truck", 1, 2.0f, 1, 0.0f) +
                             group("tank_light", 1, 4.0f, 2, 2.5f) +
                             group("motorcycle", 1, 6.0f, 2, 1.0f) + group("spg", 1, 8.0f, 1, 0.0f);
  enter(0, {{"game/world_1.xml", worldWithFirstMission(1, firstMissionWith(oneWave(groups)))}});
  cGameState* state = cGameState::getInstance();
  std::vector<cTowerBase*> towers;
  for (const Engine::cVector2& at : cellsBeside(1, 20.0f, 120.0f, 45.0f)) {
    if (towers.size() == 8) break;
    if (cTowerBase* tower = build(towers.size() % 2 ? 2 : 0, at)) towers.push_back(tower);
  }
  ASSERT_GE(towers.size(), 3u) << "cells beside the first road";
  std::map<int, float> towerHealth;
  for (cTowerBase* tower : towers) towerHealth[tower->getTargetId()] = tower->getHealth();
  const int lives = state->m_lives;
  const int money = state->getMoney();
  play();
  bool towerHit = false;
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        record();
        for (cTowerBase* tower : m_battle->getTowersManager()->getTowers())
          if (towerHealth.count(tower->getTargetId()) &&
              tower->getHealth() < towerHealth[tower->getTargetId()])
            towerHit = true;
        return m_seen.size() >= 12 && enemies()->getUnits().empty();
      },
      60 * 60))
      << describe();

  const int lost = lives - state->m_lives;
  int rewards = 0;
  for (int r : m_rewards) rewards += r;
  EXPECT_GT(m_rewards.size(), 0u) << "the towers killed some";
  EXPECT_EQ(m_rewards.size() + std::size_t(lost), m_seen.size())
      << "each unit paid once or cost a life";
  EXPECT_EQ(state->getMoney(), money + rewards);
  EXPECT_TRUE(towerHit) << "the vehicles fired back";
}

// World 3's tower tree has the engineer as type 0: dragged from the bar
// beside the road it throws barbed hedgehogs ahead of the tanks, which must
// push them and slow down while they do.
TEST_F(EnemiesInBattle, AnEngineerFromTheBarThrowsObstaclesTheTanksMustPush) {
  const std::string groups = group("tank_heavy", 1, 2.0f, 3, 4.0f);
  enter(2, {{"game/world_3.xml", worldWithFirstMission(3, firstMissionWith(oneWave(groups)))}});
  cTowersBarV1* bar = m_battle->getTowersBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(bar->getTowerSlotCount(), 1);
  m_game->step(10);
  // Drag the first slot onto a free cell beside the first road.
  const std::vector<Engine::cVector2> cells = cellsBeside(1, 40.0f, 80.0f, 0.0f);
  ASSERT_FALSE(cells.empty());
  Engine::cVector2 target = cells.front();
  m_battle->getPanZoom()->worldToScreen(target);
  // The first slot's centre at 1024 x 768 (the same place in every world).
  const int sx = 716, sy = 720;
  m_game->drag(sx, sy, int(target.x), int(target.y));
  cTowersManager* towers = m_battle->getTowersManager();
  ASSERT_EQ(towers->getTowers().size(), 1u)
      << "slot " << sx << "," << sy << " to " << target.x << "," << target.y;
  auto* engineer = dynamic_cast<cEngineer*>(towers->getTowers().front());
  ASSERT_NE(engineer, nullptr);
  EXPECT_EQ(engineer->getConstructionKind(), cEngineer::kBarbHedgehogKind);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_engineer.png");

  play();
  cConstructionsManager* constructions = m_battle->getConstructionsManager();
  std::set<cEngineeringConstruction*> thrown;
  bool pushed = false, slowed = false;
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        record();
        for (cEngineeringConstruction* c : constructions->getConstructions()) thrown.insert(c);
        if (constructions->getPushedCount() > 0) pushed = true;
        for (cEnemyBase* unit : enemies()->getUnits())
          if (auto* tank = dynamic_cast<cTankBase*>(unit))
            if (constructions->getPushedCount() > 0 && tank->getSpeed() > 0.0f &&
                tank->getSpeed() < tank->getBaseSpeed())
              slowed = true;
        return m_seen.size() == 3 && enemies()->getUnits().empty();
      },
      60 * 60))
      << describe();
  EXPECT_FALSE(thrown.empty()) << "the engineer threw";
  EXPECT_TRUE(pushed) << "a tank pushed an obstacle";
  EXPECT_TRUE(slowed) << "the column moved slower than the tank alone";
  EXPECT_GT(engineer->getExperience(), 0.0f) << "its obstacles hurt the tanks";
}

// An engineer beside a road that an aircraft lane crosses (the third
// world's fourth mission: lanes 4 and 5 only aircraft fly) keeps its throw
// places on the roads: an obstacle on a lane stops nobody and lies on the
// build places the lane crosses.
TEST(EngineerBesideAnAircraftLane, ThrowsOnTheRoadsOnly) {
  test::GameDriver game;
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  ASSERT_TRUE(game.enterBattle(2, 3));
  test::GameDriver::endLessonsBut();
  cGame& battle = *getGame();
  cGameState::getInstance()->setMoney(1000);
  std::set<int> aircraftOnly;
  const cMissionManager& missions = *battle.getWorld()->getMissionManager();
  std::set<int> ground;
  for (int w = 0; w < missions.getWaveCount(); ++w)
    for (const cWave::sEnemyGroup& group : missions.getWave(w)->getGroups())
      (group.kind == cEnemyBase::kAircraft ? aircraftOnly : ground).insert(int(group.pathId));
  for (int id : ground) aircraftOnly.erase(id);
  ASSERT_FALSE(aircraftOnly.empty()) << "the mission has no lane only aircraft fly";

  // The free cell nearest to an aircraft lane.
  std::vector<Engine::cVector2> cells;
  battle.getWorld()->collectCellCenters(1, cells);
  Engine::cVector2 best;
  float nearest = 1e9f;
  for (const cPath* path : battle.getWorld()->getPaths()) {
    if (!aircraftOnly.count(path->getId())) continue;
    for (const Engine::cVector2& cell : cells) {
      Engine::cVector2 p;
      path->getSample(path->findNearestSample(cell.x, cell.y), &p);
      const float d = (p - cell).getLength();
      if (d < nearest) nearest = d, best = cell;
    }
  }
  ASSERT_LT(nearest, 60.0f) << "no build place beside an aircraft lane";
  battle.getPanZoom()->worldToScreen(best);
  Engine::cVector2 slot;
  battle.getTowersBar()->getSlotButtonPosition(0, &slot);
  game.drag(int(slot.x), int(slot.y), int(best.x), int(best.y));
  cTowersManager& towers = *battle.getTowersManager();
  ASSERT_EQ(towers.getTowers().size(), 1u) << "no engineer built";
  auto* engineer = dynamic_cast<cEngineer*>(towers.getTowers().front());
  ASSERT_NE(engineer, nullptr) << "the first slot is not the engineer";

  bool onARoad = false;
  for (const auto& [path, places] : engineer->getThrowPlaces()) {
    if (places.empty()) continue;
    EXPECT_FALSE(aircraftOnly.count(path->getId()))
        << "throw places on aircraft lane " << path->getId();
    onARoad = onARoad || !aircraftOnly.count(path->getId());
  }
  EXPECT_TRUE(onARoad) << "no throw place on a road";
}

// World 2's rocket launcher (tower type 2) aims a salvo at a tank: while the
// salvo is announced each impact point shows the marker effect, scaled from
// its 106 units across to the shells' blast, 2 x 18 units at the first level.
TEST_F(EnemiesInBattle, ARocketLauncherMarksItsImpactPointsAtTheBlastsSize) {
  const std::string groups = group("tank_heavy", 1, 1.0f, 1, 1.0f);
  enter(1, {{"game/world_2.xml", worldWithFirstMission(2, firstMissionWith(oneWave(groups)))}});
  // The cell beside the road nearest to where the tank comes in.
  std::vector<Engine::cVector2> cells = cellsBeside(1, 60.0f, 140.0f, 0.0f);
  ASSERT_FALSE(cells.empty());
  const cPath* road = world()->getPathById(1);
  std::sort(cells.begin(), cells.end(),
            [road](const Engine::cVector2& a, const Engine::cVector2& b) {
              return road->findNearestSample(a.x, a.y) < road->findNearestSample(b.x, b.y);
            });
  ASSERT_NE(build(2, cells.front()), nullptr);
  // Up the rocket tower's sub-levels into its first branch, the salvo
  // launcher, all of them open and paid in stars as the panel would (a
  // purchase fills the experience, the next one raises the level).
  cNode* rocket = getTowersHierarchy(2)->getRootNode(2);
  rocket->setMaxSublevel(3);
  rocket->getChild(0)->setMaxSublevel(3);
  cGameState::getInstance()->setStars(10000);
  cTowersManager* towers = m_battle->getTowersManager();
  cKatysha* launcher = nullptr;
  for (int i = 0; i < 12 && !launcher; ++i) {
    ASSERT_EQ(towers->getTowers().size(), 1u);
    cTowerBase* tower = towers->getTowers().front();
    launcher = dynamic_cast<cKatysha*>(tower->getGuns().front());
    if (!launcher) towers->upgradeTower(tower, true);
    m_game->step(2);
  }
  ASSERT_NE(launcher, nullptr);
  ASSERT_NE(launcher->getAreaMarker(), nullptr) << "the bundled marker effect";
  m_battle->setPause(false);
  ASSERT_TRUE(m_game->stepUntil([&] { return launcher->isSalvoActive(); }, 60 * 60)) << describe();
  towers->selectTower(nullptr);
  m_game->step(60);  // the markers glow up
  ASSERT_TRUE(launcher->isSalvoActive());
  ASSERT_EQ(launcher->getSalvoStep(), 0u) << "still announced";
  // The marker takes its size when it is drawn; these steps drew nothing.
  m_game->drawFrame();
  EXPECT_FLOAT_EQ(launcher->getAreaMarker()->getScale(), 2.0f * 18.0f / 106.0f);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_salvo_markers.png");
}

// A control tower beside the flight path launches its interceptors; they
// take the incoming aircraft on, and the aircraft turn to fight them.
TEST_F(EnemiesInBattle, InterceptorsTakeOffAndFightTheAircraft) {
  const std::string groups = group("bomber", 3, 6.0f, 2, 4.0f, "factor_health=\"2\"");
  enter(0, {{"game/world_1.xml", worldWithFirstMission(1, firstMissionWith(oneWave(groups)))}});
  cTowerBase* control = nullptr;
  for (const Engine::cVector2& at : cellsBeside(3, 30.0f, 120.0f, 0.0f))
    if ((control = build(cTowerBase::kControlTowerType, at))) break;
  ASSERT_NE(control, nullptr);
  const int controlId = control->getTargetId();
  const std::size_t planes = control->getNode()->getPlanes(0);
  cInterceptorsManager* interceptors = m_battle->getInterceptorsManager();
  play();
  bool patrolled = false, fought = false, aircraftFought = false, hurt = false;
  std::size_t flying = 0;
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        record();
        flying = std::max(flying, interceptors->getInterceptors().size());
        for (const auto& [tower, plane] : interceptors->getInterceptors()) {
          EXPECT_EQ(tower, controlId);
          patrolled = patrolled || plane->m_state == cInterceptor::kPatrol;
          fought = fought || plane->m_state == cInterceptor::kDogfight;
        }
        for (cEnemyBase* unit : enemies()->getUnits()) {
          auto* aircraft = dynamic_cast<cAircraftBase*>(unit);
          if (!aircraft) continue;
          aircraftFought = aircraftFought || aircraft->getFlightState() == cAircraftBase::kDogfight;
          hurt = hurt || aircraft->getHealth() < aircraft->getMaxHealth();
        }
        return m_seen.size() == 2 && enemies()->getUnits().empty();
      },
      60 * 60))
      << describe();
  EXPECT_EQ(flying, planes) << "the level's planes";
  EXPECT_TRUE(patrolled) << "they took off and patrol";
  EXPECT_TRUE(fought) << "an interceptor engaged";
  EXPECT_TRUE(aircraftFought) << "an aircraft turned to fight";
  EXPECT_TRUE(hurt) << "the aircraft were hit";
}

}  // namespace
