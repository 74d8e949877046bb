// cGlow: a pulsing colour added to everything drawn between beginDraw and
// endDraw. While on, the bracket gives the 2D renderer the glow colour x
// (0.5 + 0.5 sin(phase)), which texture stage 1 adds to the colour of the
// quads queued inside it (alpha is left alone) when they are drawn, and to
// whatever draws on the device directly after a flush inside it; while off,
// the bracket touches neither the renderer nor the device. Brackets do not
// nest: an inner endDraw switches the addition off.
#pragma once

namespace Engine {
class iXML;
}

class cGlow {
 public:
  cGlow(float r, float g, float b);
  // Colour from "color" (hexadecimal, alpha dropped; black when missing) and
  // speed from "speed".
  explicit cGlow(Engine::iXML* node);
  cGlow(const cGlow&) = delete;
  cGlow& operator=(const cGlow&) = delete;
  // Switching off when on: the renderer's glow stops (quads queued before keep theirs).
  virtual ~cGlow();

  // Switching on restarts the pulse at phase 0; switching on again keeps it.
  void setEnabled(bool on);
  bool isEnabled() const { return m_enabled; }
  // Seconds; advances the phase while on.
  void update(float elapsed);
  void beginDraw();
  void endDraw();

  float getPhase() const { return m_phase; }
  // The packed colour beginDraw gives the device for the current phase.
  unsigned getFactorColor() const;

  bool m_enabled = false;
  float m_phase = 0.0f;  // radians, never wrapped
  float m_speed = 3.0f;  // radians per second
  float m_r = 0.0f;
  float m_g = 0.0f;
  float m_b = 0.0f;

 private:
  void disableStage();
};
