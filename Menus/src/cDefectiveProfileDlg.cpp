/*
 * Shows the notices about defective and lost profiles, one at a time, through the single owner
 * g_shown. Each show function replaces the dialog held there and opens the new one; for a lost
 * profile the text is filled in before opening. Closing does not free the dialog: it stays until
 * the next showing or deleteDefectiveProfileDialog.
 */
#include "Menus/cDefectiveProfileDlg.h"

#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "Engine/iStringManager.h"
#include "Gui/widgets/guiObject.h"
#include "Gui/widgets/guiText.h"
#include "Menus/LayoutTags.h"
#include "Widgets/XmlDocument.h"

namespace {

// The dialog shown last, held until the next showing or the game's end.
std::unique_ptr<cDefectiveProfileDlg> g_shown;

}  // namespace

cDefectiveProfileDlg::cDefectiveProfileDlg() {
  const XmlHandle root = adoptXml(openLayout(kLayout));
  if (!root) {
    Engine::debugPrint("(EE) cDefectiveProfileDlg: %s is missing", kLayout);
    return;
  }
  load(root.get());
}

cDefectiveProfileDlg::~cDefectiveProfileDlg() = default;

void cDefectiveProfileDlg::onLoaded() {
  cTemplateDialog::onLoaded();
  tagUnionChildren(*this, kLayout);
  // onClose is static, so the dialog travels as listener data. onClose fetches it by the same
  // event name and function, and the two places must stay in step.
  addChildActionListener(kCloseButton, "release", &cDefectiveProfileDlg::onClose,
                         reinterpret_cast<guiListenerData>(this));
}

void cDefectiveProfileDlg::onClose(guiObject* button) {
  auto* dialog = reinterpret_cast<cDefectiveProfileDlg*>(
      button->getData("release", &cDefectiveProfileDlg::onClose));
  if (dialog) dialog->close();
}

void showDefectiveProfileDialog() {
  g_shown = std::make_unique<cDefectiveProfileDlg>();
  g_shown->open();
}

void showLostProfileDialog(const std::string& name, bool others) {
  g_shown = std::make_unique<cDefectiveProfileDlg>();
  if (auto* text = dynamic_cast<guiText*>(g_shown->getChild(cDefectiveProfileDlg::kText))) {
    const wchar_t* key =
        others ? cDefectiveProfileDlg::kLostText : cDefectiveProfileDlg::kLostAloneText;
    // Without a string manager the key itself is shown.
    std::wstring said = key;
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
      said = strings->translate(key);
    // The name goes in as written: the text is never a format.
    if (const std::size_t at = said.find(L"%s"); at != std::wstring::npos)
      said.replace(at, 2, Engine::utf8StringToWide(name));
    text->setText(said);
  }
  g_shown->open();
}

cDefectiveProfileDlg* getDefectiveProfileDialog() { return g_shown.get(); }

void deleteDefectiveProfileDialog() { g_shown.reset(); }
