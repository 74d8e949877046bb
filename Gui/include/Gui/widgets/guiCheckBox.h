// guiCheckBox: an extended button that flips between its state sets 0
// (unchecked) and 1 (checked) on every click. "release" listeners run before
// the flip and so see the state from before the click. A box without a state
// set for id 1 stays unchecked; state -1 (nothing selected) reads as checked.
#pragma once

#include "Gui/widgets/guiButtonEx.h"

class guiCheckBox : public guiButtonEx {
 public:
  guiCheckBox(std::int32_t id, Engine::iXML* node) : guiButtonEx(id, node) {}
  guiCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName)
      : guiButtonEx(id, parent, childName) {}

  bool setPressed(bool down) override;
  virtual bool isChecked() { return m_state != 0; }
};
