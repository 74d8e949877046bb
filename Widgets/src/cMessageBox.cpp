/*
 * A dialog with numbered text slots. After the normal dialog load, each child of "texts" becomes a
 * guiText whose id is kFirstTextId plus its index, and the text accessors find a slot again by
 * that id.
 */
#include "Widgets/cMessageBox.h"

#include <cstdint>

#include "Engine/cXML.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"

namespace {

// getText returns a reference, so its empty answer needs a string that outlives the call.
const std::wstring kNoText;

// The slot's widget, or null for a slot the layout cannot hold.
guiText* slotText(cDialog& box, std::int32_t slot) {
  // The upper bound keeps the addition below from overflowing.
  if (slot < 0 || slot > INT32_MAX - cMessageBox::kFirstTextId) return nullptr;
  return dynamic_cast<guiText*>(box.findGuiObject(cMessageBox::kFirstTextId + slot));
}

}  // namespace

cMessageBox::cMessageBox() {
  m_layoutFile = kLayoutPath;  // its widgets carry the layout's element names
  const XmlHandle document = adoptXml(openLayout(kLayoutPath));
  if (!document) return;
  load(document.get());
}

void cMessageBox::load(Engine::iXML* node) {
  cDialog::load(node);
  Engine::iXML* texts = nullptr;
  if (node && node->getChild("texts", texts)) {
    const int count = texts->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (!texts->getChildAt(i, child, nullptr) || !child) continue;
      m_guiManager->addObject(new guiText(kFirstTextId + i, child));
    }
  }
  // The base load centred the dialog before these texts existed; centring again gives them the
  // origin too.
  recenter();
}

void cMessageBox::setText(const std::wstring& text, std::int32_t slot) {
  if (guiText* widget = slotText(*this, slot)) widget->setText(text);
}

const std::wstring& cMessageBox::getText(std::int32_t slot) {
  if (guiText* widget = slotText(*this, slot)) return widget->getText();
  return kNoText;
}
