// The engine's frame logic: see iLogic.h. Registers the Alt keys (swallowed)
// and the Print Screen release (screenshot) with the input service, which must
// exist when the logic is created and still exist when it is deleted.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Engine/iLogic.h"
#include "logic/ViewPasses.h"

namespace Engine {

class cLogic : public iLogic {
 public:
  cLogic();
  ~cLogic() override;

  void setPaused(bool paused) override;
  bool isPaused() override { return m_paused; }
  void tick() override;
  void draw() override;
  const cVector2& getCursorPosition() override { return m_cursorPosition; }
  void requestQuit() override;
  void setFlag(bool suspended) override { m_suspended = suspended; }
  bool getFlag() override { return m_suspended; }

  // Draws one control through the graphics device (the draw pass's routine).
  static void drawControl(cControl* control);

 private:
  void updateCursor();

  bool m_paused = false;
  bool m_suspended = false;
  cVector2 m_cursorPosition;
  float m_lastMeasurement = 0.0f;
  std::uint32_t m_tickCount = 0;
};

}  // namespace Engine
