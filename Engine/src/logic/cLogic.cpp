// One frame: transports, cursor, timer (which paces by sleeping), input, the
// view passes, drawing, sounds, the application's tick, and last the deletion
// of the views discarded during the frame. A suspended logic (minimised, or
// shutting down) only polls the transports and frees discarded views.
#include "logic/cLogic.h"

#include "Engine/DocumentRead.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cRect.h"
#include "Engine/iEngine.h"
#include "Engine/iGraphics.h"
#include "Engine/iInput.h"
#include "Engine/iSoundManager.h"
#include "Engine/iTime.h"
#include "Engine/net/cSockTransition.h"
#include "Engine/net/iHttpTransport.h"
#include "Platform/pfWindow.h"
#include "graphics/iQuadDrawer.h"
#include "logic/ViewPasses.h"
#include "ui/cControl.h"

namespace Engine {

namespace {

// Input codes of the keys the logic owns (scan code, plus 256 when pressed).
constexpr std::uint32_t kLeftAltPressed = 312;
// A pressed code is the released one plus 256: 56 + 256 = 312 for the left key, 184 + 256 = 440
// for the right.
constexpr std::uint32_t kRightAltPressed = 440;
constexpr std::uint32_t kLeftAltReleased = 56;
constexpr std::uint32_t kRightAltReleased = 184;
constexpr std::uint32_t kSysRqReleased = 183;
// Ticks per second are measured over intervals longer than this (s).
constexpr float kTickRateInterval = 0.2f;

void onAltPressed(void*) {}
void onAltReleased(void*) {}

void onScreenshotKey(void*) {
  if (iGraphics* graphics = iGraphics::getInstance())
    graphics->saveScreenshot(L"screenshot.jpg", cRect(0, 0, 0, 0));
}

struct KeyBinding {
  std::uint32_t code;
  KeyHandler handler;
};
// The constructor and the destructor both walk this table, so an entry added here is registered
// and removed with the same code, handler and null pointer.
constexpr KeyBinding kKeyBindings[] = {
    {kLeftAltPressed, onAltPressed},   {kRightAltPressed, onAltPressed},
    {kLeftAltReleased, onAltReleased}, {kRightAltReleased, onAltReleased},
    {kSysRqReleased, onScreenshotKey},
};

}  // namespace

void iLogic::setPaused(bool paused) {
  if (m_pauseCallback) m_pauseCallback(paused);
}

cLogic::cLogic() {
  if (iInput* input = iInput::getInstance())
    for (const KeyBinding& binding : kKeyBindings)
      input->addKeyHandler(binding.code, binding.handler, nullptr);
}

cLogic::~cLogic() {
  if (iInput* input = iInput::getInstance())
    for (const KeyBinding& binding : kKeyBindings)
      input->removeKeyHandler(binding.code, binding.handler, nullptr);
}

void cLogic::setPaused(bool paused) {
  // The callback runs before m_paused changes, so isPaused() still gives the old state inside it.
  // It also runs when the state stays the same.
  iLogic::setPaused(paused);
  m_paused = paused;
}

void cLogic::requestQuit() {
  if (iEngine* engine = getEngine()) pf::sendMessage(engine->getWindow(), pf::MSG_CLOSE, 0, 0);
}

void cLogic::updateCursor() {
  cRect screen;
  iGraphics* graphics = iGraphics::getInstance();
  if (graphics) graphics->getScreenRect(screen);
  int x = 0, y = 0;
  Engine::getCursorPosition(x, y);
  // Desktop coordinates become relative to the screen rectangle: with its corner at (100, 50), a
  // cursor at (500, 300) gives (400, 250), which screenToView then converts.
  m_cursorPosition =
      cVector2(static_cast<float>(x) - screen.left, static_cast<float>(y) - screen.top);
  if (graphics) graphics->screenToView(m_cursorPosition);
}

void cLogic::tick() {
  const std::int64_t t0 = getCurrentTimeMs();
  // What the last frame read is not what this one logs about.
  forgetDocumentRead();
  if (cSockTransition* sockets = cSockTransition::getInstance()) sockets->poll();
  if (iEngine* engine = getEngine())
    if (iHttpTransport* http = engine->getHttpTransport()) http->poll();

  ViewPasses& views = viewPasses();
  // Leaves before the timer ticks, so nothing here sleeps and the measured times keep their old
  // values. The first tick after resuming sees the whole gap, but cTimer caps its delta at
  // 1/MinFps.
  if (m_suspended) {
    if (views.freeDiscarded) views.freeDiscarded();
    return;
  }

  updateCursor();
  iTime* timer = iTime::getInstance();
  // Has to come before the update passes and draw(): it sets the delta and grants the permission
  // that draw() takes.
  if (timer) timer->tick();
  if (iInput* input = iInput::getInstance()) input->update();

  if (!m_paused) {
    ++m_tickCount;
    // While a view fades, both update passes wait, but fadeStep still runs so the fade can go on.
    // With no anyFading routine, nothing counts as fading.
    if (!views.anyFading || !views.anyFading()) {
      if (views.absoluteUpdatePass) views.absoluteUpdatePass();
      if (views.updatePass) views.updatePass();
    }
    if (views.fadeStep) views.fadeStep();
  }

  if (timer) {
    const float total = timer->getTotalTime();
    // Paused ticks are not counted, so the rate falls to 0 during a pause. 12 ticks in 0.25 s give
    // 48; the threshold also keeps the divisor above zero.
    if (total - m_lastMeasurement > kTickRateInterval) {
      m_ticksPerSecond = static_cast<float>(m_tickCount) / (total - m_lastMeasurement);
      m_lastMeasurement = total;
      m_tickCount = 0;
    }
  }

  const std::int64_t t1 = getCurrentTimeMs();
  m_updateTime = static_cast<float>(t1 - t0);
  draw();
  const std::int64_t t2 = getCurrentTimeMs();
  m_drawTime = static_cast<float>(t2 - t1);

  if (iSoundManager* sound = iSoundManager::getInstance()) sound->update();
  if (m_tickCallback) m_tickCallback(timer ? timer->getDelta() : 0.0f);
  if (views.freeDiscarded) views.freeDiscarded();
  const std::int64_t t3 = getCurrentTimeMs();
  // The timer's sleep counts as update time too: readings of 0, 12, 15 and 16 ms give 3 for
  // drawing and 12 + 1 = 13 for updating.
  m_updateTime += static_cast<float>(t3 - t2);
}

void cLogic::draw() {
  iGraphics* graphics = iGraphics::getInstance();
  // A draw callback replaces the view pass and presents on each call, without taking the draw
  // permission.
  if (m_drawCallback) {
    m_drawCallback();
    if (graphics) graphics->present();
    return;
  }
  iTime* timer = iTime::getInstance();
  // Taking the permission clears it, so one grant gives one frame. At 400 ticks per second and a
  // draw rate of 200, a tick adds 0.5 and about every second one draws.
  if (!timer || !timer->takeDrawPermission()) return;
  if (graphics) graphics->beginFrame();
  if (ViewPasses& views = viewPasses(); views.drawPass) views.drawPass(&cLogic::drawControl);
  if (graphics) graphics->endFrame();
}

void cLogic::drawControl(cControl* control) {
  auto* graphics = dynamic_cast<iQuadDrawer*>(iGraphics::getInstance());
  if (!control || !graphics) return;
  const unsigned type = control->getRenderType();
  if (control->getMesh()) {
    graphics->pushRenderState(&control->getMeshRenderInfo(), type);
    return;
  }
  cTexture* texture = control->getTexture();
  // The list replaces both the single quad and the second one; an empty list draws nothing.
  if (control->getMultiSprites()) {
    for (const SpriteQuad& quad : control->getQuadList()) graphics->drawQuad(quad, texture, type);
    return;
  }
  graphics->drawQuad(control->getQuad(), texture, type);
  if (control->getDoubleAnimRender()) graphics->drawQuad(control->getQuad2(), texture, type);
}

namespace {
ViewPasses g_viewPasses;
}  // namespace

ViewPasses& viewPasses() { return g_viewPasses; }

}  // namespace Engine
