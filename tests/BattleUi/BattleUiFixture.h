// The battle's dialogs and lessons over real services: the game widgets'
// fixture (files, graphics, resources, renderer, input, fonts and atlases of
// data/) with the bundled layouts of the battle dialogs and the tutorial, a
// game state over a profile in a temporary user folder, and the analytics
// reports recorded.
#pragma once

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "../Widgets/WidgetsFixture.h"
#include "Engine/cProfile.h"
#include "Engine/iReportSystem.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/cDialog.h"

namespace battleuitest {

// An analytics report: its name and its pairs joined "k=v;".
struct BattleUiReport {
  std::string name;
  std::string pairs;
};

class BattleUiReports : public Engine::iReportSystem {
 public:
  void reportSimpleEvent(const char* event) override { reports.push_back({event, ""}); }
  void reportEvent(const char* event, ...) override {
    BattleUiReport report{event, ""};
    va_list args;
    va_start(args, event);
    while (const char* key = va_arg(args, const char*)) {
      const char* value = va_arg(args, const char*);
      report.pairs += std::string(key) + "=" + (value ? value : "") + ";";
    }
    va_end(args);
    reports.push_back(report);
  }
  void beginTimedEvent(const char*) override {}
  void endTimedEvent(const char*, ...) override {}
  std::vector<BattleUiReport> reports;
};

class BattleUiFixture : public widgetstest::WidgetsFixture {
 protected:
  // `pixels`: the real OpenGL backend (false when the machine has none).
  bool startBattleUi(bool pixels = false) {
    for (const char* name :
         {"game/confirmation_bonus.xml", "game/game_over.xml", "game/next_mission.xml",
          "game/rateme.xml", "help/tutorial.xml", "atlases/medals.png", "atlases/ui.png"})
      if (m_withoutFiles.count(name) == 0) copyBundled(name);
    if (!startGameWidgets(pixels)) return false;
    m_reports = new BattleUiReports();
    auto* state = new cGameState();
    state->ensureProfile();
    state->loadGame();
    return true;
  }
  void TearDown() override {
    delete cGameState::getInstance();
    delete Engine::cProfile::getInstance();
    Engine::cProfile::clearAllValues();
    clearWorldsTable();
    delete m_reports;
    m_reports = nullptr;
    WidgetsFixture::TearDown();
  }
  cGameState& gameState() { return *cGameState::getInstance(); }

  // A click at a point of the dialog (its top-left corner is the origin):
  // press in one frame, release in the next. True when either update
  // reported a press.
  bool clickDialog(cDialog& dialog, float x, float y) {
    const Engine::cVector2 at = dialog.getPosition() + Engine::cVector2(x, y);
    m_pointer->press(int(at.x), int(at.y));
    beginFrame();
    bool pressed = dialog.update(0.016f);
    m_pointer->release();
    beginFrame();
    pressed = dialog.update(0.016f) || pressed;
    return pressed;
  }
  // The reports of that name, their pairs in order.
  std::vector<std::string> reportsNamed(const std::string& name) const {
    std::vector<std::string> out;
    for (const BattleUiReport& report : m_reports->reports)
      if (report.name == name) out.push_back(report.pairs);
    return out;
  }

  BattleUiReports* m_reports = nullptr;
};

}  // namespace battleuitest
