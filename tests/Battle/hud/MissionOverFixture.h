// The mission-over screen over real services: the game widgets' fixture
// (files, graphics, resources, renderer, input, fonts, strings), the real
// particle manager reading a small effect table, the game state with score
// ranges that give the medal thresholds, and a report system that records
// what the screen reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../Widgets/WidgetsFixture.h"
#include "Battle/hud/cMissionOver.h"
#include "Engine/cProfile.h"
#include "FakeReportSystem.h"
#include "GameStateSetup.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"

namespace missionovertest {

// Score ranges whose widths make the thresholds 3, 3 and 4.
inline const char* kRanges =
    "<r><a value_min='0' value_max='0'/><a value_min='1' value_max='3'/>"
    "<a value_min='4' value_max='6'/><a value_min='7' value_max='9'/></r>";

class MissionOverFixture : public widgetstest::WidgetsFixture {
 protected:
  // Writes the effect table and the score ranges, starts the services and
  // makes the game state (world index 0, mission index 2 as the running
  // battle's place).
  void startScreenServices(const std::string& ranges = kRanges) {
    writeData("game/mission_score_ranges.xml", ranges);
    const char* burst =
        "<particles><emitter name='e' duration='0.2'><layer burst='4' rate='0' life='0.5'/>"
        "</emitter></particles>";
    writeData("fx/burst.xml", burst);
    writeData("particles/particles.xml",
              "<root><particles>"
              "<e name='heart-exlp' filename='fx/burst.xml'/>"
              "<e name='medal_appearing' filename='fx/burst.xml'/>"
              "<e name='heart' filename='fx/burst.xml'/>"
              "<e name='star' filename='fx/burst.xml'/>"
              "</particles></root>");
    writeData("game/worlds.xml",
              "<c><worlds><world world_number='4' path='game/w.xml'/>"
              "<world world_number='7' path='game/w.xml'/></worlds></c>");
    resetParticleHooks();
    startGameWidgets(false);
    m_particles = std::make_unique<cExplodingManager>();
    m_reports = std::make_unique<test::FakeReportSystem>();
    newGameState();
  }
  // A fresh game state, reading the score ranges as they are now.
  void newGameState() {
    delete cGameState::getInstance();
    clearWorldsTable();
    m_state = new cGameState();
    m_state->m_currentWorld = 0;
    m_state->m_currentMission = 2;
  }
  void TearDown() override {
    test::stopGameState();
    Engine::cProfile::clearAllValues();
    m_reports.reset();
    m_particles.reset();
    resetParticleHooks();
    WidgetsFixture::TearDown();
  }
  // One application frame: pointer edges, then the screen's update.
  bool frame(cMissionOver& screen, float dt = 0.05f) {
    beginFrame();
    m_particles->update(dt);
    return screen.update(dt);
  }
  // Frames until the show has finished (at most `limit`); the frames taken.
  int runToEnd(cMissionOver& screen, float dt = 0.05f, int limit = 2000) {
    int frames = 0;
    while (screen.getState() != cMissionOver::kFinished && frames < limit) {
      frame(screen, dt);
      ++frames;
    }
    return frames;
  }

  std::unique_ptr<cExplodingManager> m_particles;
  std::unique_ptr<test::FakeReportSystem> m_reports;
  cGameState* m_state = nullptr;
};

}  // namespace missionovertest
