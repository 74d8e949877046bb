// cBonusCheckBox: a bonus button with a checked state and a second set of
// visuals ("out2", "pressed2", "disabled2" of its "button" child). A click
// flips the state after the "release" listeners ran (they see the old state);
// the checked state shows the second set. The two sets swap as whole triples
// between the active state set and the box, so each of the six pictures is
// always held in exactly one place and deleted once.
#pragma once

#include <cstdint>
#include <memory>

#include "Widgets/cBonusButton.h"

class gfxSprite;

class cBonusCheckBox : public cBonusButton {
 public:
  cBonusCheckBox(std::int32_t id, Engine::iXML* node);
  cBonusCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cBonusCheckBox() override;

  // The toolkit's press handling; a click flips the state.
  bool setPressed(bool down) override;
  // Reads "state" and the second set from the "button" child, then applies
  // the state.
  void load(Engine::iXML* node) override;

  virtual bool isChecked() const { return m_checked; }
  // Shows the set of that state and chooses the current visual again.
  virtual void setChecked(bool checked);

  // The set that is not shown now.
  gfxSprite* getSecondOut() const { return m_second.out.get(); }
  gfxSprite* getSecondPressed() const { return m_second.pressed.get(); }
  gfxSprite* getSecondDisabled() const { return m_second.disabled.get(); }

 private:
  void applyState();

  bool m_checked = false;
  bool m_shown = false;
  StateSet m_second;
};
