// cBonusDialog: the battle's bonus confirmation ("game/confirmation_bonus.xml"):
// the left and right buttons of every dialog plus "btnbonusaction" (id 102),
// which confirms the bonus like the left button does. Any press hides it.
// Whoever shows it makes it, sets the left-button handler and shows it; it
// keeps the global count of shown dialogs and its widgets' show notices as
// they are (show only sets the flag).
#pragma once

#include "Widgets/cDialog.h"

class cBonusDialog : public cDialog {
 public:
  static constexpr std::int32_t kBonusActionId = 102;
  static constexpr const char* kLayout = "game/confirmation_bonus.xml";

  // Without the layout the dialog stays unloaded and never reacts.
  cBonusDialog();
  bool update(float dt) override;
  void show(bool shown) override { m_isShown = shown; }
};
