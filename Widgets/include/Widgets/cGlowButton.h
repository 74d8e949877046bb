// cGlowButton: a toolkit button wrapped in a glow of its own, so that the
// whole widget (visual, particle effect and captions) pulses in light green
// while the glow is on. The widget's glow brackets the base drawing, the
// base's own glow bracket included; with it off the widget draws exactly as
// a guiButton. The button owns its glow.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiButton.h"

class cGlow;

class cGlowButton : public guiButton {
 public:
  // The button from parent's child childName, then its glow (off).
  cGlowButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cGlowButton() override;

  void draw() override;
  // The base update, then the widget's glow; returns the base's result.
  std::int32_t update(float elapsed) override;

  virtual void setGlowEnabled(bool on);
  // With a current visual: its own position with its anchor applied, plus
  // the widget's origin. Without one, out is left as it was.
  virtual void getVisualPosition(Engine::cVector2& out);

  cGlow* getWidgetGlow() const { return m_widgetGlow.get(); }

 private:
  std::unique_ptr<cGlow> m_widgetGlow;
};
