#include "Menus/cDefectiveProfileDlg.h"

#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gui/widgets/guiObject.h"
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

cDefectiveProfileDlg* getDefectiveProfileDialog() { return g_shown.get(); }

void deleteDefectiveProfileDialog() { g_shown.reset(); }
