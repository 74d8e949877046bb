// cCreateProfile: the dialog in which the player names a new profile and
// picks the difficulty (easy or hard). Made by the main menu without its
// close button while no profile exists, so the player cannot leave it
// without one, and by the profiles dialog with it.
//
// Ok is enabled only for a name that is not empty and does not end in a
// blank; a line under the name says so, and says when a typed letter found
// no more room in the name (the name is as wide as the menu's Profile button
// can show). A name that equals a listed one, ignoring the case of ASCII letters,
// shows the "exists" message and touches nothing. Otherwise the new profile
// becomes the current one with a new player's progress and the chosen
// difficulty ("complexity" 0 easy, 1 hard), saved at once.
//
// The owner updates and draws it and deletes it once update says finished.
#pragma once

#include <memory>

#include "Widgets/cDialog.h"

class guiButtonEx;
class guiCheckBox;
class guiEditBox;
class guiText;

class cCreateProfile : public cDialog {
 public:
  static constexpr const char* kLayout = "mainmenu/profile_create.xml";
  enum WidgetId : int {
    kNameEdit = 0,
    kEasyBox = 1,
    kHardBox = 2,
    kOkButton = 3,
    kCloseButton = 4,
    kBlankEndNote = 5,
    kNoRoomNote = 6
  };
  enum Difficulty : int { kEasy = 1, kHard = 2 };

  explicit cCreateProfile(bool withCloseButton);
  ~cCreateProfile() override;

  void draw() override;
  // True once finished: a profile was made, or the close button was pressed.
  bool update(float elapsed) override;
  void setDifficulty(int difficulty);
  int getDifficulty() const { return m_difficulty; }

  guiEditBox* getNameEdit() const { return m_nameEdit; }
  guiButtonEx* getOkButton() const { return m_okButton; }
  cDialog* getExistsMessage() const { return m_existsMessage.get(); }

  // Whether the name is taken, comparing ASCII letters without their case
  // (the bytes of every other character exactly).
  static bool isNameTaken(const std::string& name);

 private:
  // Makes the profile; false (and the message shown) when the name is taken.
  bool createProfile();

  guiEditBox* m_nameEdit = nullptr;
  guiCheckBox* m_easyBox = nullptr;
  guiCheckBox* m_hardBox = nullptr;
  guiButtonEx* m_okButton = nullptr;
  std::unique_ptr<cDialog> m_existsMessage;
  // Why the name cannot be confirmed, or why it took no more letters.
  guiText* m_blankEndNote = nullptr;
  guiText* m_noRoomNote = nullptr;
  int m_difficulty = kEasy;
};
