#include "Widgets/cAddStarsDialog.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/TextFormat.h"
#include "Widgets/XmlDocument.h"

cAddStarsDialog::cAddStarsDialog() = default;

void cAddStarsDialog::build() {
  if (m_isBuilt) return;
  const XmlHandle document = adoptXml(openLayout(kLayoutPath));
  if (!document) return;
  load(document.get());
  m_text = new guiText(kTextId, document.get(), "text");
  m_format = Engine::wideToUtf8(m_text->getText());
  m_guiManager->addObject(m_text);
  m_guiManager->setOriginAll(m_position);
  m_isBuilt = true;
}

void cAddStarsDialog::show(bool shown) {
  if (!shown) {
    cDialog::show(false);
    if (m_isBuilt) {
      m_isBuilt = false;
      m_text = nullptr;
      unload();
    }
    return;
  }
  build();
  if (!m_isBuilt) {
    // Shown without widgets it could never be answered, and the application
    // would hand it the input for good.
    Engine::debugPrint("(WW) cAddStarsDialog: '%s' is missing, the dialog stays hidden",
                       kLayoutPath);
    cDialog::show(false);
    return;
  }
  cDialog::show(true);
  // The layout's text is data: the count goes in by substitution, never
  // through a printf-style format.
  m_text->setText(Engine::utf8StringToWide(substituteIntegers(m_format, {m_starCount})));
}

bool cAddStarsDialog::update(float elapsed) {
  const std::shared_ptr<bool> alive = m_alive;
  if (!cDialog::update(elapsed)) return false;
  // A handler deleted the dialog: nothing of it is left to hide.
  if (!*alive) return true;
  if (m_pressedId != kLeftButtonId) return false;
  show(false);
  return true;
}
