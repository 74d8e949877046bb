/*
 * Ties a dialog's life to the dialogs manager: opening registers it, closing asks for its layer to
 * be taken down, and destruction makes the manager forget it.
 */
#include "Gui/dialogs/cTemplateDialog.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/dialogs/cDialogsManager.h"

cTemplateDialog::cTemplateDialog() : guiUnion(0) { guiUnion::show(false); }

cTemplateDialog::~cTemplateDialog() {
  // A dialog deleted while registered must not stay behind as a dangling entry.
  if (cDialogsManager* manager = cDialogsManager::getInstance()) manager->forgetDialog(this);
}

void cTemplateDialog::load(Engine::iXML* node) {
  guiUnion::load(node);
  if (node) Engine::parseBoolW(m_fullscreen, node->getAttribute("fullscreen"));
}

void cTemplateDialog::open() {
  if (cDialogsManager* manager = cDialogsManager::getInstance()) {
    manager->pushDialog(this);
  } else {
    Engine::debugPrint("(WW) A dialog was opened without a dialogs manager");
  }
  // Needed without a manager, and for a dialog already registered, which pushDialog does not show
  // again.
  show(true);
}

void cTemplateDialog::close() {
  if (cDialogsManager* manager = cDialogsManager::getInstance()) manager->closeDialog(this);
  show(false);
}
