// cDefectiveProfileDlg: tells the player that stored profile data was damaged
// and could not be used. One button, "close_btn", closes it.
//
// The game shows it when the profile list cannot be read and when a
// profile's file and its backup both fail to load. Showing it again replaces
// (and deletes) the one shown before; the last one stays held until the next
// showing or deleteDefectiveProfileDialog, which the application calls when
// it deletes the game state (a profile reload, the end of the game).
#pragma once

#include "Gui/dialogs/cTemplateDialog.h"

class cDefectiveProfileDlg : public cTemplateDialog {
 public:
  static constexpr const char* kLayout = "mainmenu/defective_profile_dlg.xml";
  static constexpr const char* kCloseButton = "close_btn";

  cDefectiveProfileDlg();
  ~cDefectiveProfileDlg() override;
  void onLoaded() override;

 private:
  static void onClose(guiObject* button);
};

// Makes a new dialog (deleting the previous one) and opens it.
void showDefectiveProfileDialog();
// The dialog held now, or null.
cDefectiveProfileDlg* getDefectiveProfileDialog();
// Deletes the held dialog (the application does at shut-down).
void deleteDefectiveProfileDialog();
