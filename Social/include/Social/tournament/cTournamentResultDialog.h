// cTournamentResultDialog: the base of the dialogs that show a tournament's
// result (ended, win, lead, overtake). The notification queue makes them
// through its result-dialog maker, shows them with show(true), updates them
// every frame and deletes them once update returns true.
#pragma once

#include <string>

#include "Widgets/cDialog.h"

class cTournamentResultDialog : public cDialog {
 public:
  // Pictures that depend on the loaded resources are taken again.
  virtual void refreshResources() {}

  // The layout file the dialog's widgets name (set before load).
  void setLayoutFile(const std::string& file) { m_layoutFile = file; }
  // Adds a widget of the dialog's own, named after its element.
  void addTagged(guiObject* widget, const std::string& element) {
    addGuiObject(tag(widget, element));
  }
};
