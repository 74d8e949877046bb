// guiProgressButton: a button that carries an animated progress bar and,
// optionally, a particle effect fired at the right end of the fill each time
// the bar starts moving towards a new value. Built by code from a named child
// element: "progress_control" holds the bar ("progress" and "frame" sprites,
// "speed"), "update_particle" the effect ("name", "position", "anchor").
//
// Owns the bar and the emitter; the particle manager advances the emitter
// (it is on its list of external emitters) and must outlive the button.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiButton.h"

class cAnimatedProgress;
class cEmitter;

class guiProgressButton : public guiButton {
 public:
  // The bar shows `target` until the first update, which jumps it to
  // `current` and animates it to `target` when the two differ.
  guiProgressButton(std::int32_t id, Engine::iXML* node, const char* childName, float current,
                    float target);
  ~guiProgressButton() override;

  // The button, the bar, then the effect once it has been fired.
  void draw() override;
  std::int32_t update(float elapsed) override;
  // True once the bar has been told to go to the target (it may still move).
  bool isFinished() override { return m_current == m_target; }
  // Loads the bar and the effect from the button's element (the button part
  // itself is not loaded again). Null does nothing.
  void load(Engine::iXML* child) override;

  // Starts the animation as the next update would, without advancing the bar.
  void startAnimation();
  cAnimatedProgress* getProgress() const { return m_progress; }
  cEmitter* getUpdateEmitter() const { return m_updateEmitter; }
  float getCurrent() const { return m_current; }
  float getTarget() const { return m_target; }

 private:
  cAnimatedProgress* m_progress;
  float m_current;
  float m_target;
  bool m_changed = false;
  cEmitter* m_updateEmitter = nullptr;
  Engine::cVector2 m_particlePosition{0.0f, 0.0f};
};
