/*
 * Shows the beginners' pack offer and keeps its contents readable even while the dialog is closed.
 * Construction registers the opener and reads the offer's values once; each show loads the layout
 * and the values again from the same XML, and hiding throws the built widgets away. m_loaded tells
 * whether those widgets exist, so drawing, transaction results and hiding test it before touching
 * them. A nested dialog, while there is one, takes over the updates and is drawn on top.
 */
#include "Shop/cBeginersDialog.h"

#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Events/EventChange.h"
#include "Events/cActionShowBegginersPackActionEvent.h"
#include "Events/cEventManager.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/LayoutTags.h"
#include "Progress/cGameState.h"
#include "Shop/cPurchaseCatalog.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cDialog.h"

namespace {

constexpr const char* kOfferFile = "game/beginers_pack_dialog.xml";
constexpr const char* kMessageName = "beginners_pack_action";

// These sit outside the class instance so that the static getters answer without a dialog; the
// start values stand until readOffer has run.
std::string g_packPrice;
int g_packStars = 100;
int g_packCoins = 5;
int g_packAddCount = 1;

void openRegisteredPack() {
  if (cBeginersDialog* pack = cBeginersDialog::getInstance()) pack->open();
}

void setTextOf(guiObject* object, const std::wstring& text) {
  if (auto* label = dynamic_cast<guiText*>(object)) label->setText(text);
}

}  // namespace

cBeginersDialog::cBeginersDialog() {
  setBeginnersPackOpener(&openRegisteredPack);
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle document = adoptXml(resources ? resources->getXML(kOfferFile) : nullptr);
  if (!document) return;
  readOffer(document.get());
  // The layout is read again on every show: nothing of it stays cached.
  resources->dropResource(kOfferFile);
}

cBeginersDialog::~cBeginersDialog() { setBeginnersPackOpener(nullptr); }

void cBeginersDialog::readOffer(Engine::iXML* document) {
  Engine::parseStringW(m_purchaseKey, document->getAttribute("purchase_key"));
  Engine::parseIntW(m_afterMission, document->getAttribute("after_mission"));
  Engine::parseStringW(g_packPrice, document->getAttribute("packprice"));
  Engine::parseIntW(g_packStars, document->getAttribute("packstars"));
  Engine::parseIntW(g_packCoins, document->getAttribute("packcoins"));
  Engine::parseIntW(g_packAddCount, document->getAttribute("packaddcount"));
}

void cBeginersDialog::loadOffer() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle document = adoptXml(resources ? resources->getXML(kOfferFile) : nullptr);
  if (!document) return;
  load(document.get());
  tagUnionChildren(*this, kOfferFile, "");
  readOffer(document.get());
  m_childDialog.reset();

  // The captions take the attribute's raw text, not the parsed number. Supply buttons the layout
  // lacks are skipped.
  const std::wstring addCount = document->getAttribute("packaddcount");
  for (int i = 1; i <= 6; ++i) {
    if (auto* supply = dynamic_cast<guiButton*>(getChild("supply" + std::to_string(i))))
      supply->setCaptionText(addCount, 0);
  }
  if (auto* price = dynamic_cast<guiText*>(getChild("price"))) {
    // Only the first placeholder is replaced: "Only %s" has it at 5, and two characters give way
    // to the display price. Without a catalog it is cut out, so the raw mark never shows.
    std::wstring text = price->getText();
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos) {
      cPurchaseCatalog* catalog = cPurchaseCatalog::getInstance();
      text.replace(at, 2,
                   catalog ? catalog->getPurchase(m_purchaseKey).m_displayPrice : std::wstring());
      price->setText(text);
    }
  }
  setTextOf(getChild("getStars"), document->getAttribute("packstars"));
  setTextOf(getChild("getCoins"), document->getAttribute("packcoins"));
  m_loaded = true;
}

void cBeginersDialog::show(bool shown) {
  cTemplateDialog::show(shown);
  if (shown) {
    loadOffer();
    if (cGameState* state = cGameState::getInstance())
      state->setIntValue("beginer_dialog_pushed", 1);
    cEventManager* events = cEventManager::getInstance();
    // If a message of this name is found already, no second one is posted. postEvent takes the
    // message over; a refused one still belongs to this method and must be deleted here.
    if (events && !events->findEvent(kMessageName)) {
      auto* message = new cSimpleMessageEventInfo(kMessageName);
      if (events->isEventAllowed(message))
        events->postEvent(message, kEventAdded);
      else
        delete message;
    }
  } else if (m_loaded) {
    // Hiding swaps in an empty manager and forgets the names too, as their ids would no longer
    // match a widget.
    m_loaded = false;
    delete m_childManager;
    m_childManager = new guiManager();
    m_childNames.clear();
    m_childDialog.reset();
  }
}

std::int32_t cBeginersDialog::update(float elapsed) {
  if (!isVisible()) return 0;
  if (m_childDialog) {
    if (m_childDialog->update(elapsed)) m_childDialog.reset();
    return 0;
  }
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  if (clicked != 0) {
    const std::string& name = getChildName(clicked);
    if (name == "ok" || name == "close") close();
  }
  return clicked;
}

void cBeginersDialog::draw() {
  if (m_loaded && isVisible()) cTemplateDialog::draw();
  if (m_childDialog) m_childDialog->draw();
}

bool cBeginersDialog::onTransactionState(const std::string& productKey, int state, int) {
  // Results for other products are left alone. For this one, any state makes "ok" usable again,
  // and only 0 closes the dialog.
  if (productKey != m_purchaseKey) return true;
  if (m_loaded)
    if (guiObject* ok = getChild("ok")) ok->m_enabled = true;
  if (state == 0 && m_loaded) show(false);
  return true;
}

void cBeginersDialog::setChildDialog(cDialog* dialog) {
  // Takes ownership. The comparison matters: resetting a smart pointer to the object it already
  // holds would destroy that object and keep its address.
  if (dialog != m_childDialog.get()) m_childDialog.reset(dialog);
}

const std::string& cBeginersDialog::packPrice() { return g_packPrice; }
int cBeginersDialog::packStars() { return g_packStars; }
int cBeginersDialog::packCoins() { return g_packCoins; }
int cBeginersDialog::packAddCount() { return g_packAddCount; }
