// cBuyStarsButton: a button with the look and the two state sets of a check
// box that a click never toggles. A click is reported as a plain button's
// (sound, listeners, true); only code changes the shown state.
#pragma once

#include "Gui/widgets/guiCheckBox.h"

class cBuyStarsButton : public guiCheckBox {
 public:
  cBuyStarsButton(std::int32_t id, Engine::iXML* node) : guiCheckBox(id, node) {}
  cBuyStarsButton(std::int32_t id, Engine::iXML* parent, const char* childName)
      : guiCheckBox(id, parent, childName) {}

  bool setPressed(bool down) override;
};
