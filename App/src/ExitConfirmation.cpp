// The exit question: opened by the close box and the back key in the main
// menu, answered in the next updates (which run nothing else meanwhile).
#include "App/ModeMachine.h"
#include "App/PlayUrl.h"
#include "AppState.h"
#include "Engine/PlatformHelpers.h"
#include "cExitQuestion.h"

namespace App {

void showExitConfirmation() {
  ApplicationState& s = state();
  // Before the first frame there is nothing to ask with.
  if (!s.rendererReady) {
    Engine::quitApplication();
    return;
  }
  if (s.exitQuestion) return;
  auto question = std::make_unique<cExitQuestion>();
  if (!question->isLoaded()) {
    // An unloaded question could never be answered and would hold the game.
    Engine::debugPrint("(WW) %s could not be loaded; quitting without asking",
                       cExitQuestion::kLayout);
    Engine::quitApplication();
    return;
  }
  s.exitQuestion = std::move(question);
}

bool isExitQuestionOpen() { return state().exitQuestion != nullptr; }

bool updateExitQuestion(float dt) {
  ApplicationState& s = state();
  if (!s.exitQuestion) return false;
  if (s.exitQuestion->update(dt)) {
    const bool quit = s.exitQuestion->confirmed();
    s.exitQuestion.reset();
    if (quit) {
      openPlayUrl();
      Engine::quitApplication();
    }
  }
  return true;
}

void drawExitQuestion() {
  if (state().exitQuestion) state().exitQuestion->draw();
}

}  // namespace App
