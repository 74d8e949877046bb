// cStarsDialog: a confirmation about an amount of a currency ("you have %d,
// this needs %d"). The caller names the layout, gives the amount required and
// the amount the player has, installs the button handlers, shows it and
// deletes it. When the layout offers "btnbuystars" the buttons adapt: an
// affordable amount keeps the left and right buttons; otherwise the left one
// is hidden and the right one is replaced by the single "btnrightcenter".
// "btnbuystars" itself is never shown; a press on it (id 101) is answered as
// the left button.
//
// The text's first "%d" shows the amount available, the second the amount
// required, put in by substitution: the layout's text is never a format.
// A missing layout leaves the dialog unloaded; it then shows nothing and
// reports no presses.
#pragma once

#include <cstdint>

#include "Widgets/cDialog.h"

class guiText;

class cStarsDialog : public cDialog {
 public:
  static constexpr std::int32_t kTextId = 100;
  static constexpr std::int32_t kBuyStarsId = 101;

  cStarsDialog(const char* layoutPath, int required, int available);

  // cDialog::update, and a press of the buy button calls the left handler.
  bool update(float elapsed) override;

  int getRequired() const { return m_required; }
  int getAvailable() const { return m_available; }
  guiText* getText() const { return m_text; }

 private:
  // Hides the left button and puts the centred right button in place of the
  // right one when the amount is not covered.
  void adaptButtons(Engine::iXML* document);

  guiText* m_text = nullptr;  // owned by the widget manager
  int m_required = 0;
  int m_available = 0;
};
