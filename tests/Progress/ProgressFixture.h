// A data folder with a small world catalogue, a user folder under a
// temporary XDG data home, the real file manager, constants and resource
// manager over them, and the debug log captured. The game state and the
// profile object are the test's to create; everything is torn down after.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cProfile.h"
#include "Engine/iSoundManager.h"
#include "GameStateSetup.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"

// Records print as their text form in test failures.
inline void PrintTo(const cHeroTowerProperties& r, std::ostream* out) {
  *out << "{" << r.toString() << "}";
}
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace progresstest {

namespace fs = std::filesystem;

// Records the volumes it is given; a volume outside 0..1 fails the test, as
// the real manager would stop on it.
class VolumeRecorder : public Engine::iSoundManager {
 public:
  void setPaused(bool) override {}
  void update() override {}
  void playSoundResource(Engine::cSoundResource*) override {}
  void setMusicVolume(float volume) override {
    EXPECT_TRUE(volume >= 0.0f && volume <= 1.0f) << volume;
    music = volume;
  }
  void setSoundVolume(float volume) override {
    EXPECT_TRUE(volume >= 0.0f && volume <= 1.0f) << volume;
    sound = volume;
  }
  float music = -1.0f;
  float sound = -1.0f;
};

// Three worlds (numbers 1, 2, 5) with 3, 2 and 0 missions (the last file is
// missing), and one tree per world.
inline const char* kWorlds =
    "<worlds_catalogue world_size=\"1024.9,768\"><worlds>"
    "<world world_number=\"1\" path=\"game/w1.xml\" weather_name=\"rain drops\"/>"
    "<world world_number=\"2\" path=\"game/w2.xml\" holiday_world=\"3\"/>"
    "<world world_number=\"5\" path=\"game/missing.xml\" coming_soon=\"1\"/>"
    "</worlds></worlds_catalogue>";

inline const char* kHierarchy =
    "<h><worlds>"
    "<world world_number=\"1\"><towers>"
    "<tower tower_name=\"mg\" price=\"100 50 70\"><tower price=\"200 60 80\"/>"
    "<tower price=\"1\"/></tower>"
    "<tower tower_name=\"cannon\" price=\"150\"/>"
    "</towers></world>"
    "<world world_number=\"2\"><towers><tower tower_name=\"rocket\"/></towers></world>"
    "</worlds></h>";

class ProgressFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    writeData("sys/constants.xml",
              "<constants><game app_directory=\"Game\" profiles=\"profiles\"/></constants>");
    writeData("game/worlds.xml", kWorlds);
    writeData("game/w1.xml", "<w><m1/><m2/><m3/></w>");
    writeData("game/w2.xml", "<w><m1/><m2/></w>");
    writeData("game/towers_hierarchy.xml", kHierarchy);
    writeData("game/mission_score_ranges.xml",
              "<r><a value_min=\"0\" value_max=\"99\"/><a value_min=\"100\" value_max=\"199\"/>"
              "<a value_min=\"200\" value_max=\"299\"/><a value_min=\"300\" value_max=\"399\"/>"
              "<a value_min=\"400\" value_max=\"499\"/></r>");
    writeData("game/complexity.xml",
              "<c><easy factor_health=\"0.8\" factor_hit_power=\"0.9\" factor_speed_attack=\"1\""
              " factor_speed_move=\"1.1\"/><hard factor_health=\"1.5\"/></c>");
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << m_log;
    stop();
    Engine::cProfile::clearAllValues();
    Engine::setDebugSink({});
  }

  void writeData(const std::string& name, const std::string& text) {
    test::writeFile(m_root.path() / "data" / name, text);
  }
  void start() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_resources = std::make_unique<Engine::cResourceManager>();
  }
  // The game state and profile as the application tears them down.
  void dropGame() {
    test::stopGameState();
    unloadTowersHierarchy();
  }
  void stop() {
    dropGame();
    m_sound.reset();
    m_resources.reset();
    m_constants.reset();
    m_files.reset();
  }
  // A fresh start of the game: everything goes (saving the profile) and
  // comes back, the store read from disk.
  cGameState& restart() {
    stop();
    Engine::cProfile::clearAllValues();
    start();
    return boot();
  }
  // The start-up sequence: a new store, then the profile loaded.
  cGameState& boot() {
    auto* state = new cGameState();
    state->loadGame();
    return *state;
  }
  bool logged(const std::string& text) const { return m_log.find(text) != std::string::npos; }
  fs::path profiles() const { return m_root.path() / "xdg" / "Game" / "profiles"; }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<VolumeRecorder> m_sound;
};

}  // namespace progresstest
