// The battle's dialogs and lessons over real services: the game widgets'
// fixture (files, graphics, resources, renderer, input, fonts and atlases of
// data/) with the bundled layouts of the battle dialogs and the tutorial, a
// game state over a profile in a temporary user folder, and the analytics
// reports recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../Widgets/WidgetsFixture.h"
#include "Engine/cProfile.h"
#include "FakeReportSystem.h"
#include "GameStateSetup.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/cDialog.h"

namespace battleuitest {

class BattleUiFixture : public widgetstest::WidgetsFixture {
 protected:
  // `pixels`: the real OpenGL backend (false when the machine has none).
  bool startBattleUi(bool pixels = false) {
    for (const char* name :
         {"game/confirmation_bonus.xml", "game/game_over.xml", "game/next_mission.xml",
          "game/rateme.xml", "help/tutorial.xml", "atlases/medals.png", "atlases/ui.png"})
      if (m_withoutFiles.count(name) == 0) copyBundled(name);
    if (!startGameWidgets(pixels)) return false;
    m_reports = new test::FakeReportSystem();
    test::startGameState();
    return true;
  }
  void TearDown() override {
    test::stopGameState();
    Engine::cProfile::clearAllValues();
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
    return m_reports->pairsOf(name);
  }

  test::FakeReportSystem* m_reports = nullptr;
};

}  // namespace battleuitest
