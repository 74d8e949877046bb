// cDefectiveProfileDlg: tells the player that stored profile data was damaged
// and could not be used. One button, "close_btn", closes it.
//
// The game shows it when the profile list cannot be read and when a
// profile's file and its backup both fail to load; and, its text naming the
// player, when a listed player's file and backup are both gone
// (showLostProfileDialog). Showing it again replaces
// (and deletes) the one shown before; the last one stays held until the next
// showing or deleteDefectiveProfileDialog, which the application calls when
// it deletes the game state (a profile reload, the end of the game).
#pragma once

#include <string>

#include "Gui/dialogs/cTemplateDialog.h"

class cDefectiveProfileDlg : public cTemplateDialog {
 public:
  static constexpr const char* kLayout = "mainmenu/defective_profile_dlg.xml";
  static constexpr const char* kCloseButton = "close_btn";
  // The text the layout shows, replaced when a lost profile is told of.
  static constexpr const char* kText = "c_text";
  // The texts of a lost profile, with one "%s" for the player's name: other
  // listed players to choose from, or none.
  static constexpr const wchar_t* kLostText = L"profile.lost";
  static constexpr const wchar_t* kLostAloneText = L"profile.lost.alone";

  cDefectiveProfileDlg();
  ~cDefectiveProfileDlg() override;
  void onLoaded() override;

 private:
  static void onClose(guiObject* button);
};

// Makes a new dialog (deleting the previous one) and opens it.
void showDefectiveProfileDialog();
// The same dialog telling that the profile of `name` is lost (its file and
// backup are gone) and what comes next: choosing another listed profile
// (`others`) or making a new one.
void showLostProfileDialog(const std::string& name, bool others);
// The dialog held now, or null.
cDefectiveProfileDlg* getDefectiveProfileDialog();
// Deletes the held dialog (the application does at shut-down).
void deleteDefectiveProfileDialog();
