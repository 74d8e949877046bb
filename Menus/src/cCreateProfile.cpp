/*
 * Runs the dialog that creates a player profile. The constructor builds the name field, buttons,
 * notes and difficulty boxes from the layout; update then checks the typed name every frame and
 * acts on the pressed widget, returning true once the dialog is finished. createProfile either
 * raises the "name exists" message, which takes over update until it is dismissed, or replaces the
 * current profile and starts its game state with the chosen difficulty.
 */
#include "Menus/cCreateProfile.h"

#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Gui/panels/guiEditBox.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiCheckBox.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/cMainMenu.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

cCreateProfile::cCreateProfile(bool withCloseButton) {
  const XmlHandle root = adoptXml(openLayout(kLayout));
  if (!root) {
    Engine::debugPrint("(EE) cCreateProfile: %s is missing", kLayout);
    return;
  }
  m_layoutFile = kLayout;
  load(root.get());
  m_okButton = new guiButtonEx(kOkButton, root.get(), "btnok");
  addGuiObject(tag(m_okButton, "btnok"));
  if (withCloseButton)
    addGuiObject(tag(new guiButtonEx(kCloseButton, root.get(), "btnclose"), "btnclose"));
  Engine::iXML* message = nullptr;
  if (root->getChild("exists_message", message)) {
    m_existsMessage = std::make_unique<cDialog>(message);
    // This button is made inside the message's own dialog, so its layout origin is written by hand
    // instead of through tag.
    if (guiObject* button = m_existsMessage->findGuiObject(kLeftButtonId)) {
      button->m_layoutFile = kLayout;
      button->m_layoutElement = "exists_message/btnleft";
    }
  }
  m_nameEdit = new guiEditBox(kNameEdit, root.get(), "editbox");
  addGuiObject(tag(m_nameEdit, "editbox"));
  Engine::iXML* note = nullptr;
  if (root->getChild("note_blank_end", note) && note) {
    m_blankEndNote = new guiText(kBlankEndNote, note);
    addGuiObject(tag(m_blankEndNote, "note_blank_end"));
  }
  if (root->getChild("note_no_room", note) && note) {
    m_noRoomNote = new guiText(kNoRoomNote, note);
    addGuiObject(tag(m_noRoomNote, "note_no_room"));
  }
  // Both notes are optional in the layout and may be null. They stay hidden until update finds a
  // reason to show one.
  for (guiText* shownLater : {m_blankEndNote, m_noRoomNote})
    if (shownLater) shownLater->m_visible = false;
  m_easyBox = new guiCheckBox(kEasyBox, root.get(), "btneasy");
  addGuiObject(tag(m_easyBox, "btneasy"));
  m_hardBox = new guiCheckBox(kHardBox, root.get(), "btnhard");
  addGuiObject(tag(m_hardBox, "btnhard"));
  // Comes after the last widget is added, so that all of them get the dialog's position as their
  // origin.
  if (m_guiManager) m_guiManager->setOriginAll(m_position);
  setDifficulty(kEasy);
}

cCreateProfile::~cCreateProfile() = default;

void cCreateProfile::draw() {
  cDialog::draw();
  if (m_existsMessage && m_existsMessage->isShown()) m_existsMessage->draw();
}

// update passes the pressed widget's id straight in, so kEasy and kHard must have the same values
// as kEasyBox and kHardBox.
void cCreateProfile::setDifficulty(int difficulty) {
  m_difficulty = difficulty;
  // A check box flips itself on its click; the state set here is the truth.
  if (m_easyBox) m_easyBox->setState(difficulty == kEasy ? 1 : 0);
  if (m_hardBox) m_hardBox->setState(difficulty == kHard ? 1 : 0);
}

// Case is ignored, so an existing "Anna" blocks "anna". Without a current profile there is no list
// to ask and no name counts as taken.
bool cCreateProfile::isNameTaken(const std::string& name) {
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile) return false;
  std::vector<std::string> names;
  profile->getProfileNames(names);
  const std::string wanted = Engine::asciiLower(name);
  for (const std::string& listed : names)
    if (Engine::asciiLower(listed) == wanted) return true;
  return false;
}

bool cCreateProfile::update(float elapsed) {
  // While the message is up it gets the frame alone and the dialog beneath does not react. In the
  // frame it closes, the dialog's own update runs again.
  if (m_existsMessage && m_existsMessage->isShown()) {
    if (!m_existsMessage->update(elapsed)) return false;
    m_existsMessage->show(false);
  }
  if (m_nameEdit) {
    const std::wstring& name = m_nameEdit->getText();
    // Runs before cDialog::update, so a press in this frame meets a button that matches the text.
    // "Bob " disables OK and shows the blank-end note, which takes precedence over the no-room
    // note; an empty name disables OK without a note.
    const bool blankEnd = !name.empty() && name.back() == L' ';
    if (m_okButton) m_okButton->m_enabled = !name.empty() && !blankEnd;
    if (m_blankEndNote) m_blankEndNote->m_visible = blankEnd;
    if (m_noRoomNote) m_noRoomNote->m_visible = !blankEnd && m_nameEdit->isOutOfRoom();
  }
  if (!cDialog::update(elapsed)) return false;
  switch (m_pressedId) {
    case kCloseButton:
      return true;
    case kOkButton:
      return createProfile();
    case kEasyBox:
    case kHardBox:
      // Also the dialog's own left and right buttons and the back key.
      setDifficulty(m_pressedId);
      return false;
    default:
      return false;
  }
}

bool cCreateProfile::createProfile() {
  const std::string name = Engine::wideToUtf8(m_nameEdit ? m_nameEdit->getText() : std::wstring());
  if (isNameTaken(name)) {
    if (m_existsMessage) m_existsMessage->show(true);
    return false;
  }
  // Pointers to the old profile are stale from here on. Deleting is also fine when there was none.
  delete Engine::cProfile::getInstance();
  auto* profile = new Engine::cProfile(name);  // becomes the current profile
  // The list on disk names the new profile before its progress is made, so
  // that making it can never reach the profile that was current before.
  try {
    profile->saveProfileList();
  } catch (const std::exception& error) {
    // A failed save is only logged; the new profile is still used for the rest of the creation.
    Engine::debugPrint("(EE) cCreateProfile: the profile list could not be saved: %s",
                       error.what());
  }
  if (cGameState* state = cGameState::getInstance()) {
    state->recreateProfile();
    state->loadGame();
    // Set after loadGame, so that loading cannot overwrite the choice, and before saveGame, so
    // that it is stored.
    state->setComplexity(m_difficulty == kEasy ? 0 : 1);
    state->saveGame();
  }
  if (cMainMenu* menu = cMainMenu::getInstance()) menu->updateProfileButton();
  return true;
}
