/*
 * Shows a dialog while a purchase runs. A transaction state of 2 opens it through showProgress(),
 * which builds the layout and the message texts on first use, and update() hides it once its left
 * or right button is pressed. A helper fills a number into a text widget.
 */
#include "Shop/cTransactions.h"

#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/LocalizedText.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr const char* kLayoutFile = "common/transactions_dlg.xml";
constexpr const char* kMessagesFile = "common/messages.xml";
// Outcomes: done, repair, fail, cancel.
constexpr const char* kEndMessages[4] = {"buyenddone", "buyendrepear", "buyendfail",
                                         "buyendcancel"};

}  // namespace

cTransactions::cTransactions() = default;

cTransactions::~cTransactions() = default;

bool cTransactions::onTransactionState(const std::string&, int state, int) {
  // State 2 is the one handled here; for others the false result tells the caller that nothing was
  // done.
  if (state != 2) return false;
  showProgress();
  return true;
}

void cTransactions::showProgress() {
  // The layout is built once and reused by later calls. If the document can't be had, the building
  // is skipped but show() is still called.
  if (!isLoaded()) {
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    const XmlHandle document = adoptXml(resources ? resources->getXML(kLayoutFile) : nullptr);
    if (document) {
      m_layoutFile = kLayoutFile;
      load(document.get());
      m_description = new guiText(kDescriptionId, document.get(), "description");
      addGuiObject(tag(m_description, "description"));  // takes the dialog's position as origin
      for (int outcome = 0; outcome < 4; ++outcome) {
        m_startTexts[outcome] = loadLocalizedText("buybeg", kMessagesFile);
        m_endTexts[outcome] = loadLocalizedText(kEndMessages[outcome], kMessagesFile);
      }
    }
  }
  show(true);
}

bool cTransactions::update(float elapsed) {
  // The local copy keeps the flag readable after the dialog is gone; past the base update no
  // member may be touched until it has been checked.
  const std::shared_ptr<bool> alive = m_alive;
  const bool pressed = cDialog::update(elapsed);
  if (!*alive) return pressed;  // a button handler deleted the dialog
  if (pressed && (getPressedId() == kLeftButtonId || getPressedId() == kRightButtonId))
    show(false);
  return pressed;
}

// Replaces just the first "%d". The placeholder is then used up, so a second call on the same text
// changes nothing unless the pattern is set again.
void putNumberIntoText(guiText* text, int number) {
  if (!text) return;
  std::wstring value = text->getText();
  const std::size_t at = value.find(L"%d");
  if (at == std::wstring::npos) return;
  value.replace(at, 2, std::to_wstring(number));
  text->setText(value);
}
