// cBonusButton: a toolkit button that, while visible, waits "delay" seconds,
// then flies its visuals to "to_pos" in "fly_time" seconds at constant speed
// while scaling them to "to_scale", plays the sound event "zvezda_fly" once as
// the flight starts, and hides itself when the flight is over. Its owner only
// makes, places and shows it. The flight starts from the position last given
// to setPosition ((0, 0) when none). Captions are drawn even when hidden.
// A frame longer than the flight time left ends the flight exactly on its
// target.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiButton.h"

class cBonusButton : public guiButton {
 public:
  cBonusButton(std::int32_t id, Engine::iXML* node);
  cBonusButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cBonusButton() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  // Moves the active out, pressed and disabled visuals (not other groups,
  // no pressed offset) and makes p the flight's current position.
  void setPosition(const Engine::cVector2& p) override;
  // Reads "to_pos", "delay", "fly_time" and "to_scale" only.
  void load(Engine::iXML* node) override;

  const Engine::cVector2& getCurrentPosition() const { return m_currentPosition; }
  float getScale() const { return m_scale; }
  float getDelay() const { return m_delay; }
  float getFlyTime() const { return m_flyTime; }
  bool wasSoundPlayed() const { return m_soundPlayed; }

 protected:
  Engine::cVector2 m_target{0.0f, 0.0f};
  Engine::cVector2 m_currentPosition{0.0f, 0.0f};
  float m_delay = 0.0f;
  float m_flyTime = 0.0f;
  float m_scale = 1.0f;
  float m_targetScale = 1.0f;
  bool m_soundPlayed = false;
};
