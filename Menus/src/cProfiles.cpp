#include "Menus/cProfiles.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ProfileQueries.h"
#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/cCreateProfile.h"
#include "Menus/cMainMenu.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"

namespace {

// The store's profiles; with no profile loaded (the current one was lost),
// the listed players that can be chosen.
std::vector<std::string> listedProfiles() {
  std::vector<std::string> names;
  if (Engine::cProfile* profile = Engine::cProfile::getInstance())
    profile->getProfileNames(names);
  else
    names = Engine::listedProfilesWithFiles();
  return names;
}

// Makes the named profile the live one and loads it into the game state. The
// profile object that goes saves what it holds unless told to discard it.
void switchToProfile(const std::string& name, bool discardCurrent) {
  if (Engine::cProfile* current = Engine::cProfile::getInstance()) {
    if (discardCurrent) current->setDiscardChanges(true);
    delete current;
  }
  if (name.empty()) return;
  new Engine::cProfile(name);  // becomes the current profile
  if (cGameState* state = cGameState::getInstance()) state->loadGame();
}

}  // namespace

cProfiles::cProfiles() {
  m_layout = adoptXml(openLayout(kLayout));
  if (!m_layout) {
    Engine::debugPrint("(EE) cProfiles: %s is missing", kLayout);
    return;
  }
  m_layoutFile = kLayout;
  load(m_layout.get());
  Engine::iXML* listNode = nullptr;
  m_layout->getChild("list", listNode);
  if (listNode) {
    m_list = new guiList(kList, listNode);
    addGuiObject(tag(m_list, "list"));
  }
  m_newButton = new guiButtonEx(kNewButton, m_layout.get(), "btnnew");
  addGuiObject(tag(m_newButton, "btnnew"));
  m_deleteButton = new guiButtonEx(kDeleteButton, m_layout.get(), "btndelete");
  addGuiObject(tag(m_deleteButton, "btndelete"));
  addGuiObject(tag(new guiButtonEx(kOkButton, m_layout.get(), "btnok"), "btnok"));
  m_guiManager->setOriginAll(m_position);
}

cProfiles::~cProfiles() {
  m_confirmDialog.reset();
  m_createDialog.reset();
}

void cProfiles::show(bool shown) {
  cDialog::show(shown);
  if (shown) refresh();
}

void cProfiles::draw() {
  cDialog::draw();
  if (m_createDialog) m_createDialog->draw();
  if (m_confirmDialog) m_confirmDialog->draw();
}

void cProfiles::refresh() {
  if (!m_list) return;
  m_list->clearItems();
  m_names.clear();
  Engine::iXML* listNode = nullptr;
  m_layout->getChild("list", listNode);
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  int selected = -1;
  int row = 1;
  for (const std::string& name : listedProfiles()) {
    auto* button = new guiButton(row, listNode, "item");
    button->setCaptionText(Engine::utf8StringToWide(name), 0);
    button->m_layoutFile = kLayout;
    button->m_layoutElement = "item";
    m_list->addItem(button);
    if (selected < 0 && profile && name == profile->getName()) selected = row - 1;
    m_names.push_back(name);
    ++row;
  }
  m_list->m_selected = selected;
  // The current profile in view, the list moved no further than that: the
  // profiles above it stay in view while they fit.
  m_list->scrollSelectedIntoView();
}

void cProfiles::openCreateDialog() {
  m_createDialog = std::make_unique<cCreateProfile>(true);
  m_createDialog->show(true);
}

void cProfiles::openConfirmation() {
  Engine::iXML* node = nullptr;
  if (!m_layout->getChild("delete_confirmation", node)) node = nullptr;
  m_confirmDialog = std::make_unique<cDialog>(node);
  for (const auto& [id, name] : {std::pair{kLeftButtonId, "delete_confirmation/btnleft"},
                                 std::pair{kRightButtonId, "delete_confirmation/btnright"}}) {
    if (guiObject* button = m_confirmDialog->findGuiObject(id)) {
      button->m_layoutFile = kLayout;
      button->m_layoutElement = name;
    }
  }
  Engine::iXML* confirm = nullptr;
  if (node && node->getChild("confirm", confirm)) {
    auto* text = new guiText(0, confirm);
    // The question is a text with one "%s" for the name, never a format.
    std::wstring question = text->getText();
    const std::wstring name = Engine::utf8StringToWide(m_names[std::size_t(m_list->m_selected)]);
    const std::size_t at = question.find(L"%s");
    if (at != std::wstring::npos) question.replace(at, 2, name);
    text->setText(question);
    m_confirmDialog->addGuiObject(text);
  }
  m_confirmDialog->show(true);
}

void cProfiles::deleteSelected() {
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile || !m_list || m_list->m_selected < 0) return;
  profile->deleteProfile(m_names[std::size_t(m_list->m_selected)]);
  // The store now names the first profile left; it is loaded at once, so that
  // nothing the game state still holds of the deleted one is ever saved.
  const std::string next = profile->getProfileCount() > 0 ? profile->getName() : std::string();
  switchToProfile(next, true);
  refresh();
  // The menu behind the dialog names the profile that is live now, not the
  // one just deleted.
  if (cMainMenu* menu = cMainMenu::getInstance()) menu->updateProfileButton();
}

void cProfiles::chooseSelected() {
  switchToProfile(m_names[std::size_t(m_list->m_selected)], false);
}

bool cProfiles::update(float elapsed) {
  if (m_createDialog) {
    if (!m_createDialog->update(elapsed)) return false;
    refresh();
    m_createDialog.reset();
  }
  if (m_confirmDialog) {
    // The back key always cancels: only the left button deletes.
    if (takeBackRequest()) {
      m_confirmDialog.reset();
      return false;
    }
    if (!m_confirmDialog->update(elapsed)) return false;
    const bool confirmed = m_confirmDialog->getPressedId() == kLeftButtonId;
    m_confirmDialog.reset();
    if (confirmed) deleteSelected();
  }
  const bool selected =
      m_list && m_list->m_selected >= 0 && std::size_t(m_list->m_selected) < m_names.size();
  // Deleting works on the loaded store: none is loaded before a choice.
  if (m_deleteButton) m_deleteButton->m_enabled = selected && Engine::cProfile::getInstance();
  // (Without a loaded profile the rows are the list as read, not read again
  // every frame.)
  const std::size_t listed =
      Engine::cProfile::getInstance() ? listedProfiles().size() : m_names.size();
  if (m_newButton) m_newButton->m_enabled = listed <= kMaxProfilesBeforeNew;
  if (!cDialog::update(elapsed)) return false;
  switch (m_pressedId) {
    case kNewButton:
      openCreateDialog();
      return false;
    case kDeleteButton:
      if (selected) openConfirmation();
      return false;
    case kOkButton:
      if (selected) chooseSelected();
      break;
    default:
      break;
  }
  if (!selected) {
    openCreateDialog();
    return false;
  }
  if (cMainMenu* menu = cMainMenu::getInstance()) menu->updateProfileButton();
  return true;
}
