// The battle level over real services: the game widgets' fixture (files,
// graphics, resources, renderer at 1024 x 768), the game state, the
// constructions manager, and a spawner that records every unit a wave
// releases in place of the enemy manager. Levels are real world files
// written into the data folder (or the bundled ones copied there).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../Widgets/WidgetsFixture.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cWorld.h"
#include "Battle/iCollisionObject.h"
#include "Battle/iWaveSpawner.h"
#include "Engine/cProfile.h"
#include "Gfx/path/cPath.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "config/cConstants.h"

namespace battletest {

// The unit types of the tests: name, internal id, kind.
struct UnitRow {
  const char* name;
  int type;
  int kind;
};
inline const UnitRow kUnitRows[] = {{"soldier", 0, 0},    {"motorcycle", 1, 3},
                                    {"light_tank", 2, 1}, {"heavy_tank", 3, 1},
                                    {"fighter", 6, 2},    {"bomber", 7, 2}};

// Records each release with the step it happened in.
class RecordingSpawner : public iWaveSpawner {
 public:
  struct Release {
    int step;
    iWaveSpawner::sRequest request;
  };
  bool findUnitType(const std::string& name, int& unitType, int& kind) override {
    for (const UnitRow& row : kUnitRows)
      if (name == row.name) {
        unitType = row.type;
        kind = row.kind;
        return true;
      }
    return false;
  }
  int getUnitKind(int unitType) override {
    for (const UnitRow& row : kUnitRows)
      if (row.type == unitType) return row.kind;
    return -1;
  }
  const std::vector<cPath*>& getPaths() override { return world ? world->getPaths() : none; }
  sResult spawn(const sRequest& request) override {
    releases.push_back({step, request});
    sResult result{true, getUnitKind(request.unitType)};
    result.vehicle = vehicle;  // the released unit as it collides, when set
    return result;
  }

  const cWorld* world = nullptr;
  iCollisionObject* vehicle = nullptr;
  int step = 0;
  std::vector<Release> releases;
  std::vector<cPath*> none;
};

// A vehicle standing still where it is put, for the entry point and the
// crossroad zones.
class StandingVehicle : public iCollisionObject {
 public:
  StandingVehicle(cPath* path, Engine::cVector2 position, float radius = 10.0f)
      : m_path(path), m_position(position), m_radius(radius) {}
  float getRadius() override { return m_radius; }
  const Engine::cVector2* getPosition() override { return &m_position; }
  float getPathProgress() override { return 0.0f; }
  cPath* getPath() override { return m_path; }
  void moveToPath(cPath* path) override { m_path = path; }
  bool canMove() override { return true; }
  void setSpeed(float) override {}
  float getSpeed() override { return 0.0f; }
  float getBaseSpeed() override { return 0.0f; }
  bool isUnderBridge() override { return true; }
  int getCollisionKind() override { return kVehicle; }
  int getCrossroadId() override { return m_crossroad; }
  void setCrossroadId(int id) override { m_crossroad = id; }

  cPath* m_path;
  Engine::cVector2 m_position;
  float m_radius;
  int m_crossroad = 0;
};

// A catalogue of one world whose file is game/w1.xml, cells of 40 units.
inline std::string catalogue(const std::string& cell = "cell_size=\"40\" rect=\"0,0,42,42\"") {
  return "<c world_size=\"1024,768\" game_over_color=\"FF102030\"><cell " + cell +
         " frames=\"5\"/><worlds><world world_number=\"7\" path=\"game/w1.xml\">"
         "<title string=\"Test Ground\"/></world></worlds></c>";
}

// The smallest level a mission's waves can be played on: a 1024 x 768
// background with straight roads of the given ids (a mission without one
// has no road, and its waves are not read).
inline std::string roadsOnly(std::initializer_list<int> ids = {0}) {
  std::string roads;
  for (int id : ids) {
    roads += "<path id=\"" + std::to_string(id) + "\">";
    for (int x : {0, 300, 600}) roads += "<p point=\"" + std::to_string(x) + ",400\"/>";
    roads += "</path>";
  }
  return "<background><background rect=\"0,0,1024,768\"/>"
         "<extra_tower_places><p position=\"500,300\"/></extra_tower_places><pathes>" +
         roads + "</pathes></background>";
}

class BattleFixture : public widgetstest::WidgetsFixture {
 protected:
  // Data written before this call is seen by the file manager.
  bool startBattle(bool pixels = false) {
    writeData("game/complexity.xml",
              "<c><easy factor_health=\"1\" factor_hit_power=\"1\" factor_speed_attack=\"1\""
              " factor_speed_move=\"1\"/><hard factor_health=\"1.5\" factor_hit_power=\"1.25\""
              " factor_speed_attack=\"0.5\" factor_speed_move=\"2\"/></c>");
    writeData("game/mission_score_ranges.xml", "<r/>");
    if (!startGameWidgets(pixels)) return false;
    // The save's folder comes from the constants; read them again with it.
    m_constants.reset();
    writeData("sys/constants.xml",
              "<c><game app_directory=\"BattleTest\" profiles=\"Profiles\"/></c>");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_state = new cGameState();
    m_constructions = new cConstructionsManager();
    m_spawner = new RecordingSpawner();
    return true;
  }
  void TearDown() override {
    delete m_spawner;
    delete m_constructions;
    delete m_state;
    m_spawner = nullptr;
    m_constructions = nullptr;
    m_state = nullptr;
    delete Engine::cProfile::getInstance();
    Engine::cProfile::clearAllValues();
    clearWorldsTable();
    WidgetsFixture::TearDown();
  }
  // A world made current with its first mission loaded (mission index given).
  std::unique_ptr<cWorld> loadLevel(int mission = 0) {
    auto world = std::make_unique<cWorld>();
    EXPECT_TRUE(world->loadWorld(0));
    EXPECT_TRUE(world->loadMission(mission));
    m_spawner->world = world.get();
    return world;
  }
  bool logged(const std::string& text) const { return m_log.find(text) != std::string::npos; }

  cGameState* m_state = nullptr;
  cConstructionsManager* m_constructions = nullptr;
  RecordingSpawner* m_spawner = nullptr;
};

}  // namespace battletest
