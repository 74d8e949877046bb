// cProfiles: the list of the player's profiles behind the main menu's profiles
// button, the current one selected. The player switches to another profile
// (ok), makes a new one (through cCreateProfile, at most 11 profiles) or
// deletes one after a confirmation whose back key always cancels.
//
// After a deletion the profile the store names current (the first one left)
// is loaded at once, so the progress of the deleted profile never reaches
// another one; with none left the main menu forces a new profile.
//
// The main menu also opens it when no profile is loaded because the current
// player's profile is lost while other listed players have theirs: it then
// lists those players, none selected, and has nothing to delete until one
// is chosen or made.
//
// The dialog finishes only with a row selected. The owner updates and draws
// it and deletes it once update says finished.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Widgets/cDialog.h"

class cCreateProfile;
class guiButtonEx;
class guiList;

class cProfiles : public cDialog {
 public:
  static constexpr const char* kLayout = "mainmenu/profiles.xml";
  enum WidgetId : int { kList = 0, kNewButton = 4, kDeleteButton = 5, kOkButton = 6 };
  // The new button is enabled while at most this many profiles are listed.
  static constexpr std::size_t kMaxProfilesBeforeNew = 10;

  cProfiles();
  ~cProfiles() override;

  void show(bool shown) override;
  void draw() override;
  // True when finished (a row is selected and ok, back or a dialog button
  // was pressed).
  bool update(float elapsed) override;
  // Rebuilds the rows from the profile store and selects the current one
  // (without a loaded profile: the listed players whose files are there).
  void refresh();

  guiList* getList() const { return m_list; }
  const std::vector<std::string>& getNames() const { return m_names; }
  cCreateProfile* getCreateDialog() const { return m_createDialog.get(); }
  cDialog* getConfirmDialog() const { return m_confirmDialog.get(); }

 private:
  void openCreateDialog();
  void openConfirmation();
  void deleteSelected();
  void chooseSelected();

  std::unique_ptr<cCreateProfile> m_createDialog;
  std::unique_ptr<cDialog> m_confirmDialog;
  guiButtonEx* m_deleteButton = nullptr;
  guiButtonEx* m_newButton = nullptr;
  std::vector<std::string> m_names;
  Engine::cResourceHandle<Engine::cXML> m_layout;
  guiList* m_list = nullptr;
};
