/*
 * Shows a dialog built from a fixed layout file, with a level number and a close button. If the
 * layout can't be opened, the constructor logs it and loads nothing.
 */
#include "Battle/towers/cSlotAvailability.h"

#include <string>

#include "Engine/PlatformHelpers.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"

cSlotAvailability::cSlotAvailability() {
  const XmlHandle root = adoptXml(openLayout(kLayoutPath));
  if (!root) {
    Engine::debugPrint("(WW) cSlotAvailability: %s is missing", kLayoutPath);
    return;
  }
  load(root.get());
}

void cSlotAvailability::onLoaded() {
  cTemplateDialog::onLoaded();
  for (const auto& [id, name] : getChildNames()) {
    if (guiObject* child = m_childManager->getObject(id)) {
      // Records on each child which layout file and element name it came from.
      child->m_layoutFile = kLayoutPath;
      child->m_layoutElement = name;
    }
  }
  // The dialog's own pointer travels as listener data, because onClose() receives just the button.
  // It must be cast back to exactly this type, and looked up with the same event and handler.
  addChildActionListener("close_btn", "release", &cSlotAvailability::onClose,
                         reinterpret_cast<guiListenerData>(this));
}

void cSlotAvailability::onClose(guiObject* button) {
  auto* dialog =
      reinterpret_cast<cSlotAvailability*>(button->getData("release", &cSlotAvailability::onClose));
  if (dialog) dialog->close();
}

void cSlotAvailability::setLevel(int level) {
  // Does nothing if the child is absent or isn't a text widget.
  if (auto* text = dynamic_cast<guiText*>(getChild("level_txt")))
    text->setText(std::to_wstring(level));
}
