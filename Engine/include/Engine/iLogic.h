// The frame logic: one tick per idle pass of the message loop polls the
// transports, reads the cursor, steps the timer and the input, runs the view
// passes, draws, hands the elapsed time to the application and frees the views
// discarded during the tick. Paused ticks skip the view updates; suspended
// ticks only free discarded views.
#pragma once

#include "Engine/cSingleton.h"

namespace Engine {

struct cVector2;

using DrawCallback = void (*)();
using TickCallback = void (*)(float elapsedSeconds);
using PauseCallback = void (*)(bool paused);
using ProfileReloadCallback = void (*)();

class iLogic : public cSingleton<iLogic> {
 public:
  virtual ~iLogic() = default;
  // Tells the pause callback (also when the value does not change).
  virtual void setPaused(bool paused);
  virtual bool isPaused() = 0;
  virtual void tick() = 0;
  virtual void draw() = 0;
  // The cursor in view coordinates, refreshed every non-suspended tick.
  virtual const cVector2& getCursorPosition() = 0;
  // Sends the close message to the main window.
  virtual void requestQuit() = 0;
  // The suspended flag.
  virtual void setFlag(bool suspended) = 0;
  virtual bool getFlag() = 0;
  virtual void setDrawCallback(DrawCallback callback) { m_drawCallback = callback; }
  virtual void setTickCallback(TickCallback callback) { m_tickCallback = callback; }
  virtual void setPauseCallback(PauseCallback callback) { m_pauseCallback = callback; }
  virtual void setProfileReloadCallback(ProfileReloadCallback callback) {
    m_profileReloadCallback = callback;
  }
  virtual void callProfileReloadCallback() {
    if (m_profileReloadCallback) m_profileReloadCallback();
  }

  float getTicksPerSecond() const { return m_ticksPerSecond; }
  float getUpdateTime() const { return m_updateTime; }  // milliseconds
  float getDrawTime() const { return m_drawTime; }      // milliseconds

 protected:
  float m_ticksPerSecond = 0.0f;
  DrawCallback m_drawCallback = nullptr;
  TickCallback m_tickCallback = nullptr;
  PauseCallback m_pauseCallback = nullptr;
  ProfileReloadCallback m_profileReloadCallback = nullptr;
  float m_updateTime = 0.0f;
  float m_drawTime = 0.0f;
};

}  // namespace Engine
