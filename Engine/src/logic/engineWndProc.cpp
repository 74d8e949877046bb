// The main window's procedure: turns window messages into calls on the input,
// logic, sound and graphics services. Every service call is skipped when the
// service does not exist.
#include "Engine/PlatformHelpers.h"
#include "Engine/iInput.h"
#include "Engine/iLogic.h"
#include "Engine/iSoundManager.h"
#include "logic/cEngine.h"

namespace Engine {

namespace {

// While this is null, MSG_CLOSE calls quitApplication; setting null again brings that back.
CloseHandler g_closeHandler = nullptr;

constexpr unsigned loWord(pf::WParam value) { return static_cast<unsigned>(value & 0xFFFF); }
constexpr unsigned hiWord(pf::WParam value) {
  return static_cast<unsigned>((value >> 16) & 0xFFFF);
}

void setLogicPaused(bool paused) {
  if (iLogic* logic = iLogic::getInstance()) logic->setPaused(paused);
}
void setLogicSuspended(bool suspended) {
  if (iLogic* logic = iLogic::getInstance()) logic->setFlag(suspended);
}
void setSoundPaused(bool paused) {
  if (iSoundManager* sound = iSoundManager::getInstance()) sound->setPaused(paused);
}
void acquireInput() {
  if (iInput* input = iInput::getInstance()) input->acquireAll();
}
void unacquireInput() {
  if (iInput* input = iInput::getInstance()) input->unacquireAll();
}

// Pauses without suspending: tick() still paces, draws and updates sounds, but leaves out the view
// updates and fades.
void deactivate() {
  unacquireInput();
  setLogicPaused(true);
  setSoundPaused(true);
}

}  // namespace

void setCloseHandler(CloseHandler handler) { g_closeHandler = handler; }

pf::LResult engineWndProc(pf::WindowHandle window, unsigned message, pf::WParam wParam,
                          pf::LParam lParam) {
  switch (message) {
    case pf::MSG_DESTROY:
      pf::postQuitMessage(0);
      return 0;

    case pf::MSG_ACTIVATE:
      // The whole wParam is compared, so an activation with the minimised flag in its high word
      // misses this test and is handled as a deactivation below.
      if (wParam == pf::ACTIVATE_ACTIVE || wParam == pf::ACTIVATE_CLICKACTIVE) {
        acquireInput();
        setLogicPaused(false);
        setSoundPaused(false);
        setLogicSuspended(false);
      } else if (wParam == pf::ACTIVATE_INACTIVE ||
                 (loWord(wParam) == pf::ACTIVATE_ACTIVE &&
                  hiWord(wParam) == pf::ACTIVATE_MINIMISED_FLAG)) {
        deactivate();
      }
      break;

    case pf::MSG_CLOSE:
      if (g_closeHandler)
        g_closeHandler();
      else
        quitApplication();
      // Returning here keeps the default procedure from destroying the window; the handler decides
      // what closing does.
      return 0;

    case pf::MSG_ACTIVATEAPP:
      if (wParam == 1) {
        setLogicSuspended(false);
        // Input stays unacquired while the window is minimised; a later MSG_ACTIVATE can acquire
        // it.
        if (!pf::isMinimised(window)) acquireInput();
        setLogicPaused(false);
        setSoundPaused(false);
      } else {
        deactivate();
      }
      break;

    case pf::MSG_SETCURSOR:
      // Tells the system the cursor is dealt with, so the default procedure does not set the class
      // cursor.
      return 1;

    case pf::MSG_NCLBUTTONDBLCLK:
      return 0;

    case pf::MSG_KEYDOWN:
      if (iInput* input = iInput::getInstance())
        input->pushKeyMessage(static_cast<std::uint32_t>(wParam));
      return 0;

    case pf::MSG_CHAR:
      if (iInput* input = iInput::getInstance())
        input->pushChar(static_cast<std::uint32_t>(wParam));  // a whole code point
      return 0;

    case pf::MSG_SYSKEYDOWN:
      // Alt+Enter toggles fullscreen. The message still goes on to the default procedure, which
      // turns Alt+F4 into a close command.
      if (wParam == pf::VKEY_RETURN)
        if (iEngine* engine = getEngine()) engine->toggleFullscreen();
      break;

    case pf::MSG_SYSCOMMAND:
      switch (wParam) {
        case pf::SYSCMD_KEYMENU:
          // Swallowed so that pressing Alt does not open the window menu, whose modal loop would
          // hold up the frames.
          return 0;
        case pf::SYSCMD_RESTORE:
          // Lifts the suspension and the sound pause; the logic's own pause ends with the
          // activation messages.
          setLogicSuspended(false);
          setSoundPaused(false);
          break;
        case pf::SYSCMD_MINIMIZE:
          setLogicSuspended(true);
          break;
        case pf::SYSCMD_MAXIMIZE:
          if (iEngine* engine = getEngine()) engine->maximiseToFullscreen();
          return pf::defWindowProc(window, message, pf::SYSCMD_MAXIMIZE, lParam);
        default:
          break;
      }
      break;

    case pf::MSG_MOUSEMOVE:
      return 0;

    default:
      break;
  }
  return pf::defWindowProc(window, message, wParam, lParam);
}

}  // namespace Engine
