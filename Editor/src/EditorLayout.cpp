/*
 * Opens the editor's layout document and builds buttons from its one button element. Without a
 * resource manager open() gives an empty handle, and addButton returns false for a null layout.
 */
#include "EditorLayout.h"

#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"

namespace editorlayout {

Engine::cResourceHandle<Engine::cXML> open() {
  Engine::cResourceHandle<Engine::cXML> doc;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    doc.adopt(resources->getXML(kLayout));
  return doc;
}

bool addButton(guiManager& gui, Engine::cXML* layout, std::int32_t id, const std::wstring& caption,
               const Engine::cVector2& position) {
  Engine::iXML* element = nullptr;
  // Checked before anything is created, so a failure leaves gui unchanged.
  if (!layout || !layout->getChild(kButtonElement, element) || !element) return false;
  // The buttons share one element; id, caption and position set them apart.
  auto* button = new guiButton(id, layout, kButtonElement);
  button->setCaptionText(caption, 0);
  button->setPosition(position);
  gui.addObject(button);
  return true;
}

}  // namespace editorlayout
