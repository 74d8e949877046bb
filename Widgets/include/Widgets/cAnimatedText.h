// cAnimatedText: a text widget showing a whole number that counts towards a
// new value over a fixed time ("speed", seconds per count) instead of jumping:
// the battle's money, the mission-complete scores. A glow (green by default)
// can pulse around it while its owner wants it noticed (a balance that falls
// short): a halo of the glow colour around the figures, the text's own colour
// swinging towards the glow colour with it; counting never switches the glow,
// only setGlowEnabled does.
//
// The shown number is the current value rounded up; isFinished truncates
// towards zero. Built by name from a missing child it has no font and no
// glow: it then counts as usual and draws nothing.
#pragma once

#include <cstdint>

#include "Gui/widgets/guiText.h"

class cGlow;

class cAnimatedText : public guiText {
 public:
  cAnimatedText(std::int32_t id, Engine::iXML* node);
  cAnimatedText(std::int32_t id, Engine::iXML* parent, const char* name);
  ~cAnimatedText() override;

  void draw() override;
  // Steps the glow and the count; returns the widget's id.
  std::int32_t update(float elapsed) override;
  bool isFinished() override;

  // At once: shows the value now and stops any count. Otherwise counts to it
  // from the current value over "speed" seconds (at once when "speed" is 0 or
  // less); a value equal to the target leaves a running count alone.
  virtual void setValue(std::int32_t value, bool immediate);
  virtual void getTextPosition(Engine::cVector2* out);
  virtual void setGlowEnabled(bool on);
  void setGlowColor(float r, float g, float b);

  float getSpeed() const { return m_speed; }
  float getCurrentValue() const { return m_current; }
  std::int32_t getTargetValue() const { return m_target; }
  cGlow* getGlow() const { return m_glow; }

 protected:
  void readLayout(Engine::iXML* node);
  void refreshText();

  float m_speed = 1.0f;
  float m_step = 0.0f;
  float m_current = 0.0f;
  std::int32_t m_target = 0;
  cGlow* m_glow = nullptr;
};
