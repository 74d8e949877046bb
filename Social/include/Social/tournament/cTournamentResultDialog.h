// cTournamentResultDialog: the base of the dialogs that show a tournament's
// result (ended, win, lead, overtake). The notification queue makes them
// through its result-dialog maker, shows them with show(true), updates them
// every frame and deletes them once update returns true.
#pragma once

#include "Widgets/cDialog.h"

class cTournamentResultDialog : public cDialog {
 public:
  // Pictures that depend on the loaded resources are taken again.
  virtual void refreshResources() {}
};
