#include "App/AppHooks.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/iEngine.h"
#include "Engine/iGraphics.h"
#include "Engine/iInput.h"
#include "Engine/iLogic.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/particles/guiParticleAtlas.h"

namespace App {

namespace {

// Room for the quads of one batch; the renderer is made and set up on the
// first frame, once the graphics device has its size.
constexpr int kRendererQuads = 20000;
bool g_rendererReady = false;

// The particle effects draw on the renderer's device, so they are made once
// the renderer is set up. A kit or device failure leaves the game without
// particles, logged.
void createParticleEffects() {
  if (getExplodingManager()) return;
  guiParticleAtlasLoader::install();
  try {
    new cExplodingManager();  // registers itself as the one manager
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) Particle effects unavailable: %s", e.what());
  }
}

void deleteParticleEffects() { delete getExplodingManager(); }

void onKeyMessage(std::uint32_t, void*) {}
void onCharacter(std::uint32_t, void*) {}

}  // namespace

bool onInit(void*) {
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
  // The dialogs manager registers itself as the one instance; the shut-down
  // hook deletes it.
  if (!cDialogsManager::getInstance()) new cDialogsManager();
  return true;
}

bool onShutdown(void*) {
  if (Engine::iLogic* logic = Engine::iLogic::getInstance()) logic->setFlag(true);
  if (Engine::iInput* input = Engine::iInput::getInstance()) {
    input->removeKeyMessageHandler(onKeyMessage, nullptr);
    input->removeCharHandler(onCharacter, nullptr);
  }
  Engine::setCloseHandler(nullptr);
  deleteParticleEffects();
  delete cDialogsManager::getInstance();
  forgetPointerButtons();
  gfxRenderer::destroyInstance();
  g_rendererReady = false;
  return true;
}

void onDraw() {
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  if (!graphics) return;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) renderer = new gfxRenderer();  // registers itself; onShutdown deletes it
  if (!g_rendererReady) {
    g_rendererReady =
        renderer->init(kRendererQuads, int(graphics->getWidth()), int(graphics->getHeight()));
    if (g_rendererReady) createParticleEffects();
  }
  renderer->beginFrame();
  cDialogsManager* dialogs = cDialogsManager::getInstance();
  // No screen exists yet: the first mode (the splash) starts from black.
  if (!dialogs || !dialogs->isAnyFullscreen()) renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
  if (dialogs) dialogs->draw();
  renderer->endFrame();
}

void onTick(float elapsed) {
  if (cExplodingManager* particles = getExplodingManager()) particles->update(elapsed);
  beginPointerButtonsFrame();
  if (cDialogsManager* dialogs = cDialogsManager::getInstance()) dialogs->updateTopDialog(elapsed);
}

void onPause(bool paused) {
  Engine::debugPrint("onPause %d", paused ? 1 : 0);
  Engine::debugPrint(" --- Game %spaused.", paused ? "" : "un");
}

void onReloadProfile() { Engine::debugPrint("onReloadProfile"); }

void showExitConfirmation() { Engine::quitApplication(); }

}  // namespace App
