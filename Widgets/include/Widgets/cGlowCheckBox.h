// cGlowCheckBox: a toolkit check box wrapped in a glow of its own (see
// cGlowButton); the battle's pause and speed-up boxes, whose glow the
// tutorial switches on while pointing a hint at them. The box owns its glow.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiCheckBox.h"

class cGlow;

class cGlowCheckBox : public guiCheckBox {
 public:
  cGlowCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cGlowCheckBox() override;

  void draw() override;
  std::int32_t update(float elapsed) override;

  virtual void setGlowEnabled(bool on);
  // As cGlowButton::getVisualPosition.
  virtual void getVisualPosition(Engine::cVector2& out);

  cGlow* getWidgetGlow() const { return m_widgetGlow.get(); }

 private:
  std::unique_ptr<cGlow> m_widgetGlow;
};
