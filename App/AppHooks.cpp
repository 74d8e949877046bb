/*
 * Connects the application to the engine: onInit registers the callbacks and handlers with
 * whichever services exist, and onShutdown takes the input and close handlers back.
 */
#include "AppHooks.h"

#include "PlatformHelpers.h"
#include "iEngine.h"
#include "iGraphics.h"
#include "iInput.h"
#include "iLogic.h"
#include "logic/cEngine.h"

namespace App {

namespace {

// Both ignore their input; being named functions, they give onShutdown the same pointers to remove
// that onInit added.
void onKeyMessage(std::uint32_t, void*) {}
void onCharacter(std::uint32_t, void*) {}

}  // namespace

bool onInit(void*) {
  // A missing service is skipped, and init still returns true.
  if (Engine::iLogic* logic = Engine::iLogic::getInstance()) {
    logic->setDrawCallback(onDraw);
    logic->setTickCallback(onTick);
    logic->setPauseCallback(onPause);
    logic->setProfileReloadCallback(onReloadProfile);
  }
  if (Engine::iInput* input = Engine::iInput::getInstance()) {
    input->addKeyMessageHandler(onKeyMessage, nullptr);
    input->addCharHandler(onCharacter, nullptr);
  }
  Engine::setCloseHandler(showExitConfirmation);
  return true;
}

bool onShutdown(void*) {
  if (Engine::iLogic* logic = Engine::iLogic::getInstance()) logic->setFlag(true);
  if (Engine::iInput* input = Engine::iInput::getInstance()) {
    input->removeKeyMessageHandler(onKeyMessage, nullptr);
    input->removeCharHandler(onCharacter, nullptr);
  }
  Engine::setCloseHandler(nullptr);
  return true;
}

void onDraw() {
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  // Leaving before beginFrame keeps the begin and end calls paired.
  if (!graphics) return;
  graphics->beginFrame();
  graphics->endFrame();
}

void onTick(float) {}

void onPause(bool paused) {
  Engine::debugPrint("onPause %d", paused ? 1 : 0);
  // True prints "Game paused.", false "Game unpaused."
  Engine::debugPrint(" --- Game %spaused.", paused ? "" : "un");
}

void onReloadProfile() { Engine::debugPrint("onReloadProfile"); }

// Quits at once, without asking the player.
void showExitConfirmation() { Engine::quitApplication(); }

}  // namespace App
