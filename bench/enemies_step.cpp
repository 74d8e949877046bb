// One simulation step of the enemy side, without drawing: the towers'
// target searches (plain towers, rocket launchers with a minimum range,
// control towers looking for aircraft) followed by the enemy manager's
// update, with 1,000 troopers, 200 tanks, 50 aircraft, 50 hedgehogs on the
// paths (blocking checks of the troopers) and 100 towers; and the same with
// every count doubled, to show how the step grows.
//
// Run: build with -DGAME_BENCH=ON (Release), then bench/bench_enemies_step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cWorld.h"
#include "Battle/iCollisionObject.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/MathHelpers.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace {

namespace fs = std::filesystem;

const char* kUnits =
    "<doc><units>"
    "<soldier internal_id=\"0\" kind=\"0\" speed=\"40\" health=\"1000000\" "
    "self_radius=\"8\"><base/>"
    "</soldier>"
    "<tank internal_id=\"2\" kind=\"1\" speed=\"30\" health=\"1000000\" self_radius=\"20\"><base/>"
    "</tank>"
    "<plane internal_id=\"6\" kind=\"2\" speed=\"60\" health=\"1000000\" self_radius=\"24\"><base/>"
    "</plane>"
    "</units></doc>";

class Hedgehog : public iCollisionObject {
 public:
  explicit Hedgehog(Engine::cVector2 p) : m_p(p) {}
  float getRadius() override { return 12.0f; }
  const Engine::cVector2* getPosition() override { return &m_p; }
  float getPathProgress() override { return 0.0f; }
  cPath* getPath() override { return nullptr; }
  void moveToPath(cPath*) override {}
  bool canMove() override { return false; }
  void setSpeed(float) override {}
  float getSpeed() override { return 0.0f; }
  float getBaseSpeed() override { return 0.0f; }
  bool isUnderBridge() override { return true; }
  int getCollisionKind() override { return kHedgehog; }
  int getCrossroadId() override { return 0; }
  void setCrossroadId(int) override {}
  Engine::cVector2 m_p;
};

struct Scene {
  fs::path root;
  std::unique_ptr<Engine::cFileManager> files;
  std::unique_ptr<Engine::cResourceManager> resources;
  std::unique_ptr<cGameState> state;
  std::unique_ptr<cWorld> world;
  std::vector<Hedgehog> hedgehogs;
  std::unique_ptr<cEnemyManager> manager;
  std::unique_ptr<cConstructionsManager> constructions;
  struct Tower {
    Engine::cVector2 at;
    int role;  // 0 plain, 1 rocket launcher, 2 control tower
  };
  std::vector<Tower> towers;

  explicit Scene(int scale) {
    root = fs::temp_directory_path() / ("enemies_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "data" / "game");
    fs::create_directories(root / "data" / "sys");
    std::ofstream(root / "data" / "sys" / "constants.xml")
        << "<constants><game app_directory=\"EnemiesBench\"/></constants>";
    std::ofstream(root / "data" / "game" / "worlds.xml")
        << "<c world_size=\"1024,768\"><worlds><world world_number=\"1\" path=\"game/w1.xml\""
           " units_path=\"game/units.xml\"/></worlds></c>";
    std::ofstream(root / "data" / "game" / "units.xml") << kUnits;
    // Eight long winding paths across a 2048 x 1536 field per scale: the
    // doubled case doubles the field too, so it has the same density of
    // units and towers (twice the battle, not a battle twice as crowded).
    // The background has the reference size, so the world keeps the points.
    std::string level = "<w><mission><background><background rect=\"0,0,1024,768\"/><pathes>";
    for (int i = 0; i < 8 * scale; ++i) {
      level += "<path id=\"" + std::to_string(i + 1) + "\">";
      const float y = 100.0f + 170.0f * float(i);
      for (int x = -200; x <= 2300; x += 100)
        level += "<p point=\"" + std::to_string(x) + "," +
                 std::to_string(y + 60.0f * std::sin(float(x) * 0.01f)) + "\"/>";
      level += "</path>";
    }
    std::ofstream(root / "data" / "game" / "w1.xml")
        << level << "</pathes></background></mission></w>";
    files = std::make_unique<Engine::cFileManager>(root.wstring(), "pack");
    resources = std::make_unique<Engine::cResourceManager>();
    Engine::seedRandom(3);
    state = std::make_unique<cGameState>();
    world = std::make_unique<cWorld>();
    world->loadWorld(0);
    world->loadMission(0);
    const std::vector<cPath*>& pathList = world->getPaths();
    for (int i = 0; i < 50 * scale; ++i) {
      cPath* path = pathList[std::size_t(i) % pathList.size()];
      Engine::cVector2 p;
      path->getPointAt(float(500 + (i * 997) % 3000), &p);
      hedgehogs.emplace_back(p);
    }
    state->m_lives = 1000000;
    manager = std::make_unique<cEnemyManager>();
    manager->setWorld(world.get());
    auto spread = [&](int unitId, int count) {
      for (int i = 0; i < count; ++i) {
        const int path = 1 + i % (8 * scale);
        // Within the first 1,800 px of paths about 2,600 px long, so that no
        // unit reaches the exit during the measured steps (see kSteps).
        const float progress = float((i * 7919) % 1800);
        manager->spawnEnemy(unitId, 0xFFFFFFFFu, path, progress);
      }
    };
    spread(0, 1000 * scale);
    spread(2, 200 * scale);
    spread(6, 50 * scale);
    for (int i = 0; i < 100 * scale; ++i)
      towers.push_back(
          {Engine::cVector2(float((i * 211) % 2048), float((i * 97) % (1536 * scale))),
           i % 10 == 0   ? 2
                                                                              : i % 10 == 1 ? 1
                                                                                            : 0});
    // The hedgehogs are the only collision objects: the units come first,
    // while no constructions manager takes their vehicles.
    constructions = std::make_unique<cConstructionsManager>();
    for (Hedgehog& h : hedgehogs) constructions->addCollisionObject(&h);
  }
  ~Scene() {
    manager.reset();
    constructions.reset();
    world.reset();
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::resetWorldUnitsPaths();
    state.reset();
    resources.reset();
    files.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void step() {
    for (const Tower& t : towers) {
      cEnemyBase* target = nullptr;
      if (t.role == 2)
        target = manager->findUnitNearestToExit(t.at, 250.0f, cEnemyBase::kAircraft, false);
      else
        target = manager->findTarget(t.at, 180.0f, t.role == 1 ? 80.0f : 0.0f, nullptr,
                                     cEnemyBase::kAnyKind, 0, {});
      benchmark::DoNotOptimize(target);
    }
    manager->update(1.0f / 60.0f);
  }
};

// A fixed number of steps (5 s of battle): the slowest unit moves 150 px and
// the fastest 300 px, so every case measures the same population from first
// to last step and the doubled case is comparable.
constexpr int kSteps = 300;

void runStep(benchmark::State& st, bool reference) {
  Scene scene(int(st.range(0)));
  scene.manager->setReferenceScan(reference);
  for (auto _ : st) scene.step();
  st.counters["units"] = double(scene.manager->getUnits().size());
}

void BM_EnemyStep(benchmark::State& st) { runStep(st, false); }
void BM_EnemyStepReferenceScan(benchmark::State& st) { runStep(st, true); }

BENCHMARK(BM_EnemyStep)->Arg(1)->Arg(2)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnemyStepReferenceScan)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
